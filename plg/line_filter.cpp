/*
 * Takes a filter's input line by line, ending the run with the filter's own bad-input status at
 * the first line that is missing or cannot be converted. Lines are fetched through next, and the
 * text it returns lies in the reader's buffer, so a caller must finish with one line before asking
 * for another.
 */
#include "plg/line_filter.hpp"

#include "plg/run_failure.hpp"

namespace plg {

namespace {

std::string describe(const LineItem &item) {
    std::string text = item.kind;
    if (item.number > 0)
        text += ' ' + std::to_string(item.number);
    if (item.count > 0)
        text += " of " + std::to_string(item.count);
    return text;
}

} // namespace

void FilterInput::fail(const std::string &message) const {
    plg::fail(status_bad_input_, message + '\n');
}

std::string_view FilterInput::next(const LineItem &item) {
    std::string_view line;
    if (!read_(in_, line))
        fail("the input ends before " + describe(item));
    return line;
}

void FilterInput::skip(const char *kind, int count) {
    for (int i = 1; i <= count; ++i)
        next({kind, i, count});
}

int FilterInput::count(std::int64_t number, const char *what) const {
    if (number < 0)
        fail("the count line gives a negative " + std::string(what) + " (" +
             std::to_string(number) + ")");
    // The sign is tested on the whole number, since -1 cut to 16 bits would pass as 65,535. 65,537
    // comes out as 1.
    return low16_unsigned(number);
}

void FilterInput::convert_vertex_lines(int count, ObjectWriter &object) {
    for (int i = 1; i <= count; ++i) {
        LineCursor fields(next({"vertex", i, count}));
        std::optional<float> x = read_real<float>(fields);
        // A missing coordinate stops the reading of the rest, so z is set only when x and y are,
        // and testing z alone guards all three.
        std::optional<float> y = x ? read_real<float>(fields) : std::nullopt;
        std::optional<float> z = y ? read_real<float>(fields) : std::nullopt;
        if (!z)
            fail("vertex " + std::to_string(i) + " has fewer than three coordinates");
        object.vertex(*x, *y, *z);
    }
}

int FilterInput::read_polygon_vertex_count(LineCursor &fields, int polygon) const {
    // The field keeps its low 16 bits signed: 65,540 reads as 4, but 40,000 reads as -25,536 and
    // is refused. A missing count reads as 0 and passes.
    const int count = read_integer_field(fields);
    if (count < 0)
        fail("polygon " + std::to_string(polygon) + " announces a negative vertex count (" +
             std::to_string(count) + ")");
    return count;
}

void FilterInput::fail_on_missing_index(int polygon) const {
    fail("polygon " + std::to_string(polygon) + " lists fewer vertices than its vertex count");
}

void FilterInput::fail_on_index(int polygon, std::int64_t number, std::int64_t vertices) const {
    fail("polygon " + std::to_string(polygon) + " refers to vertex " + std::to_string(number) +
         ", which is not one of the " + std::to_string(vertices) + " vertices");
}

} // namespace plg
