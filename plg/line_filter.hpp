// What the two line-by-line filters, tuvara (SRF) and brenlo (SHD), share:
// reading the announced lines one at a time with the end of the input noticed,
// converting vertex lines, and reading the integer fields of a polygon line.
// Everything in which the two formats differ stays in the tools' own files.
#pragma once

#include "plg/numbers.hpp"
#include "plg/object_writer.hpp"
#include "plg/text_input.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plg {

// What a line holds, for messages: "the count line", "line 2", "vertex 3 of 8".
// Numbers count from 1; 0 leaves the number (or the "of" part) out.
struct LineItem {
    const char *kind;
    int number = 0;
    int count = 0;
};

// Reads one line into `line`, a view of the reader's buffer that stays valid
// until the next read; false when the input has ended.
using LineReader = bool (*)(TextReader &in, std::string_view &line);

// The input of a filter, one line at a time, read in place in the reader's
// buffer, which grows to the longest line: lines of any length are read whole.
// Input that cannot be converted as it stands ends the run with the filter's
// status for it, the message saying what was being read.
class FilterInput {
  public:
    FilterInput(TextReader &in, LineReader read, int status_bad_input)
        : in_(in), read_(read), status_bad_input_(status_bad_input) {}

    [[noreturn]] void fail(const std::string &message) const;

    // The next line, valid until the next one is read. Fails ("the input
    // ends before ...") when the input has ended first.
    std::string_view next(const LineItem &item);
    // Reads and drops `count` lines, named `kind` in messages.
    void skip(const char *kind, int count);

    // A count of the count line, `number` as read: its low 16 bits, read
    // unsigned (0 to 65,535). Fails when it is negative; `what` names it.
    int count(std::int64_t number, const char *what) const;

    // Reads `count` vertex lines of three reals each and writes each vertex.
    void convert_vertex_lines(int count, ObjectWriter &object);

    // Reads `count` polygon lines and hands each to `convert` with its
    // number, counted from 1.
    template <class Convert> void convert_polygon_lines(int count, Convert convert) {
        for (int i = 1; i <= count; ++i)
            convert(next({"polygon", i, count}), i);
    }

    // The vertex count at the start of a polygon line (an integer field).
    // Fails when it is negative; `polygon` is the polygon's number.
    int read_polygon_vertex_count(LineCursor &fields, int polygon) const;

    // A vertex index of polygon `polygon` (an integer field counting from 1,
    // its low 16 bits read unsigned) as PLG numbers it. Fails when it is
    // missing or does not name one of the object's `vertices` vertices: a
    // renderer would read outside its table.
    VertexIndex read_polygon_index(LineCursor &fields, int polygon, std::int64_t vertices) const {
        const std::optional<std::int64_t> number = read_integer<auto_base_integer>(fields);
        if (!number) [[unlikely]]
            fail_on_missing_index(polygon);
        const VertexIndex index = zero_based_index(*number);
        if (!names_a_vertex(index, vertices)) [[unlikely]]
            fail_on_index(polygon, *number, vertices);
        return index;
    }

  private:
    [[noreturn, gnu::cold]] void fail_on_missing_index(int polygon) const;
    [[noreturn, gnu::cold]] void fail_on_index(int polygon, std::int64_t number,
                                               std::int64_t vertices) const;

    TextReader &in_;
    LineReader read_;
    int status_bad_input_;
};

// A polygon's line; with twins, then its twin: the indices reversed, the
// same code.
inline void write_polygon_lines(ObjectWriter &object, std::uint16_t code,
                                std::span<const VertexIndex> indices, bool twins) {
    if (twins)
        object.polygon_and_twin(code, indices, IndexOrder::as_listed, code);
    else
        object.polygon(code, indices);
}

} // namespace plg
