// The lines of a PLG object. Fields are separated by exactly one blank.
#pragma once

#include "plg/text_output.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace plg {

// "name vertices polygons"
void write_header(TextWriter &out, std::string_view name, int vertices, int polygons);
// "x y z"
void write_vertex(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z);
// The surface code as a signed 16-bit decimal number: 0x8000 and up are negative.
void write_code_decimal(TextWriter &out, std::uint16_t code);
// The surface code as "0x" and exactly four upper-case hexadecimal digits.
void write_code_hex(TextWriter &out, std::uint16_t code);
// The start of a polygon line: the code in either form, a blank, the vertex count.
void write_polygon_start_decimal(TextWriter &out, std::uint16_t code, int vertex_count);
void write_polygon_start_hex(TextWriter &out, std::uint16_t code, int vertex_count);
// One vertex index of a polygon line, after a blank.
inline void write_index(TextWriter &out, int index) {
    char *at = out.room(12); // a blank and at most 11 characters
    *at++ = ' ';
    out.commit(std::to_chars(at, at + 11, index).ptr);
}

} // namespace plg
