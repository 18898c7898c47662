// The lines of a PLG object. Fields are separated by exactly one blank.
#pragma once

#include "plg/text_output.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace plg {

// Counts are signed 16-bit numbers: an object holds at most this many vertices
// and polygon lines, and at most half as many polygons written twice.
constexpr int max_count = 32767;
constexpr int max_double_sided_polygons = max_count / 2;

// "name vertices polygons"
void write_header(TextWriter &out, std::string_view name, int vertices, int polygons);
// "x y z"
void write_vertex(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z);

// The surface code as a signed 16-bit decimal number: 0x8000 and up are negative.
void write_code_decimal(TextWriter &out, std::uint16_t code);
// The surface code as "0x" and exactly four upper-case hexadecimal digits.
void write_code_hex(TextWriter &out, std::uint16_t code);

enum class CodeForm { decimal, hexadecimal };
enum class IndexOrder { as_listed, reversed };

// A polygon line: the code in its form, the vertex count, then each index
// after a blank, in the given order. The count is written as given, so a
// negative count stands on a line with no indices.
void write_polygon(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                   std::span<const std::int16_t> indices, IndexOrder order = IndexOrder::as_listed);
// The same, with as many vertices as indices.
inline void write_polygon(TextWriter &out, CodeForm form, std::uint16_t code,
                          std::span<const std::int16_t> indices,
                          IndexOrder order = IndexOrder::as_listed) {
    write_polygon(out, form, code, static_cast<int>(indices.size()), indices, order);
}

// A vertex number of a format that counts from 1, as PLG counts: from 0. The
// index keeps its 16 bits, so the number 0 becomes -1 and -32768 becomes 32767.
constexpr std::int16_t zero_based_index(std::int16_t one_based) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(one_based) - 1u);
}

// True when `index` (0-based) names one of an object's `vertex_count` vertices.
constexpr bool names_a_vertex(int index, int vertex_count) {
    return index >= 0 && index < vertex_count;
}

} // namespace plg
