// What the two line-by-line filters, tuvara (SRF) and brenlo (SHD), share:
// reading the announced lines one at a time with the end of the input noticed,
// converting a vertex line, reading the integer fields of a polygon line, and
// writing a polygon line with its reversed twin. Everything in which the two
// formats differ stays in the tools' own files.
#pragma once

#include "plg/collapsed_polygons.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plg {

// The exit statuses of both filters besides 0: input that cannot be
// converted as it stands, and a scaled coordinate that is not finite or does
// not fit 32 bits. Their failures are thrown as plg::RunFailure, the message
// saying what was being read.
constexpr int bad_input_status = 2;
constexpr int coordinate_range_status = 3;

// A failure of the input, with its message ("the input ends before line 2").
[[noreturn]] void fail_on_input(const std::string &message, int status = bad_input_status);

// What a line holds, for messages: "the count line", "line 2", "vertex 3 of 8".
// Numbers count from 1; 0 leaves the number (or the "of" part) out.
struct LineItem {
    const char *kind;
    int number = 0;
    int count = 0;
};
std::string describe(const LineItem &item);

// Reads one line into `line`; false when the input has ended.
// Reads one line into `line`, a view of the reader's buffer that stays valid
// until the next read; false when the input has ended.
using LineReader = bool (*)(TextReader &in, std::string_view &line);

// The input of a filter, one line at a time, read in place in the reader's
// buffer, which grows to the longest line: lines of any length are read whole.
// A line stays valid until the next one is read.
class FilterLines {
  public:
    FilterLines(TextReader &in, LineReader read) : in_(in), read_(read) {}
    // The next line. Fails ("the input ends before ...") when
    // the input has ended first.
    std::string_view next(const LineItem &item);

  private:
    TextReader &in_;
    LineReader read_;
};

// Reads and drops `count` lines, named `kind` in messages.
void skip_lines(FilterLines &lines, const char *kind, int count);

// Reads `count` vertex lines of three reals each and writes each as an integer
// vertex: the exact product with the scale, rounded down. `shape` keeps the
// points written.
void convert_vertex_lines(FilterLines &lines, int count, float scale, TextWriter &out,
                          CollapsedPolygons &shape);

// Reads `count` polygon lines and hands each to `convert` with its number,
// counted from 1.
template <class Convert>
void convert_polygon_lines(FilterLines &lines, int count, Convert convert) {
    for (int i = 1; i <= count; ++i)
        convert(lines.next({"polygon", i, count}), i);
}

// A count of the count line, which must not be negative; `what` names it.
void require_not_negative(int value, const char *what);

// The polygon count of the header: `polygons`, doubled when every polygon is
// written with a twin. Fails when the doubled count does not fit 16 bits.
int header_polygon_count(int polygons, bool twins);

// The vertex count at the start of a polygon line (an integer field). Fails
// when it is negative; `polygon` is the polygon's number, for the message.
int read_polygon_vertex_count(LineCursor &fields, int polygon);

[[noreturn, gnu::cold]] void fail_on_missing_index(int polygon);
[[noreturn, gnu::cold]] void fail_on_index(int polygon, std::int16_t field, int vertices);

// A vertex index of polygon `polygon` (an integer field counting from 1) as
// PLG numbers it. Fails when it is missing or does not name one of the
// object's `vertices` vertices: a renderer would read outside its table.
inline std::int16_t read_polygon_index(LineCursor &fields, int polygon, int vertices) {
    const std::optional<std::uint64_t> number = read_integer<auto_base_integer>(fields);
    if (!number) [[unlikely]]
        fail_on_missing_index(polygon);
    const std::int16_t field = low16(*number);
    const std::int16_t index = zero_based_index(field);
    if (!names_a_vertex(index, vertices)) [[unlikely]]
        fail_on_index(polygon, field, vertices);
    return index;
}

// Where a filter's polygon lines go, and what they are checked against.
struct PolygonOutput {
    TextWriter &out;
    CollapsedPolygons &shape; // the points written, to count the polygons that collapse
    int vertices;             // the object's vertex count
    bool twins;               // every polygon followed by its reversed twin
};

// "0xCODE n i1 ... in"; with twins, then the same line with the indices
// reversed. Each line written counts for the collapse warning.
void write_polygon_lines(PolygonOutput &output, std::uint16_t code,
                         std::span<const std::int16_t> indices);

} // namespace plg
