// The 16-bit surface code of a PLG polygon: shading type in bits 12-15, base
// colour in bits 8-11, surface parameter in bits 0-7. Codes are put together,
// taken apart and written only here.
#pragma once

#include "plg/text_output.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace plg {

enum class Shading : unsigned { fixed = 0, cosine = 1, metal = 2, glass = 3 };

// Fields wider than their bits keep their low bits.
constexpr std::uint16_t compose_surface_code(Shading shading, unsigned base_colour,
                                             unsigned parameter) {
    return static_cast<std::uint16_t>(((static_cast<unsigned>(shading) & 15u) << 12) |
                                      ((base_colour & 15u) << 8) | (parameter & 0xFFu));
}

// The shading type, 0 to 15: 0 to 3 are the four of `Shading`, the others unused.
constexpr unsigned shading_type_of(std::uint16_t code) { return code >> 12; }
// A fixed colour: the whole code is a palette index (its low byte for the palette).
constexpr bool is_fixed_colour(std::uint16_t code) { return shading_type_of(code) == 0; }
constexpr unsigned base_colour_of(std::uint16_t code) { return (code >> 8) & 15u; }
constexpr unsigned surface_parameter_of(std::uint16_t code) { return code & 0xFFu; }

// The base colours 1 to 15 by the names of kestrio's colour list, spelling
// and all; 0, which the list leaves out, is "grey".
constexpr std::string_view base_colour_names[16] = {
    "grey",  "Red",      "Orange",  "Pink", "Beige",     "Lt Yellow", "Yellow",  "Lt green",
    "Green", "Turqoise", "Lt Blue", "Blue", "Lt Purple", "Purple",    "Dk gray", "Lt Gray"};

constexpr std::string_view base_colour_name(unsigned base) { return base_colour_names[base & 15u]; }

// The two written forms of a code. Decimal: the code as a signed 16-bit
// number, so that codes from 0x8000 up are negative. Hexadecimal: "0x" and
// exactly four upper-case digits.
enum class CodeForm { decimal, hexadecimal };
constexpr std::size_t longest_written_code = 6; // "-32768", "0xFFFF"

// The code in its form at `at`; returns the end.
inline char *put_surface_code(char *at, CodeForm form, std::uint16_t code) {
    if (form == CodeForm::decimal)
        return std::to_chars(at, at + longest_written_code, static_cast<std::int16_t>(code)).ptr;
    static constexpr char digits[] = "0123456789ABCDEF";
    *at++ = '0';
    *at++ = 'x';
    for (int shift = 12; shift >= 0; shift -= 4)
        *at++ = digits[(code >> shift) & 15];
    return at;
}

inline void write_surface_code(TextWriter &out, CodeForm form, std::uint16_t code) {
    out.commit(put_surface_code(out.room(longest_written_code), form, code));
}

} // namespace plg
