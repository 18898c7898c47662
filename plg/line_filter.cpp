#include "plg/line_filter.hpp"

#include "plg/coordinates.hpp"
#include "plg/plg_writer.hpp"

#include <optional>

namespace plg {

std::string describe(const LineItem &item) {
    std::string text = item.kind;
    if (item.number > 0)
        text += ' ' + std::to_string(item.number);
    if (item.count > 0)
        text += " of " + std::to_string(item.count);
    return text;
}

std::string_view FilterLines::next(const LineItem &item) {
    if (!read_(in_, line_))
        throw FilterInputError("the input ends before " + describe(item), bad_input_status);
    return line_;
}

void skip_lines(FilterLines &lines, const char *kind, int count) {
    for (int i = 1; i <= count; ++i)
        lines.next({kind, i, count});
}

namespace {

void convert_vertex_line(std::string_view line, int number, float scale, TextWriter &out) {
    LineCursor fields(line);
    std::optional<float> x = read_real<float>(fields);
    std::optional<float> y = x ? read_real<float>(fields) : std::nullopt;
    std::optional<float> z = y ? read_real<float>(fields) : std::nullopt;
    if (!z)
        throw FilterInputError("vertex " + std::to_string(number) +
                                   " has fewer than three coordinates",
                               bad_input_status);
    try {
        write_vertex(out, scale_down(*x, scale), scale_down(*y, scale), scale_down(*z, scale));
    } catch (const CoordinateRangeError &) {
        throw FilterInputError("vertex " + std::to_string(number) +
                                   " does not fit 32-bit integer coordinates once scaled",
                               coordinate_range_status);
    }
}

} // namespace

void convert_vertex_lines(FilterLines &lines, int count, float scale, TextWriter &out) {
    for (int i = 1; i <= count; ++i)
        convert_vertex_line(lines.next({"vertex", i, count}), i, scale, out);
}

void require_not_negative(int value, const char *what) {
    if (value < 0)
        throw FilterInputError("the count line gives a negative " + std::string(what) + " (" +
                                   std::to_string(value) + ")",
                               bad_input_status);
}

int header_polygon_count(int polygons, bool twins) {
    if (!twins)
        return polygons;
    if (polygons > 32767 / 2)
        throw FilterInputError(std::to_string(polygons) +
                                   " polygons written twice do not fit the 16-bit polygon "
                                   "count of the header",
                               bad_input_status);
    return polygons * 2;
}

int read_polygon_vertex_count(LineCursor &fields, int polygon) {
    const int count = read_polygon_field(fields);
    if (count < 0)
        throw FilterInputError("polygon " + std::to_string(polygon) +
                                   " announces a negative vertex count (" + std::to_string(count) +
                                   ")",
                               bad_input_status);
    return count;
}

void write_polygon_lines(TextWriter &out, std::uint16_t code, std::span<const std::int16_t> indices,
                         bool twin) {
    const int count = static_cast<int>(indices.size());
    write_polygon_start_hex(out, code, count);
    for (std::int16_t index : indices)
        write_index(out, index);
    out << '\n';
    if (!twin)
        return;
    write_polygon_start_hex(out, code, count);
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        write_index(out, *it);
    out << '\n';
}

} // namespace plg
