#include "plg/line_filter.hpp"

#include "plg/coordinates.hpp"
#include "plg/run_failure.hpp"

#include <optional>

namespace plg {

void fail_on_input(const std::string &message, int status) {
    throw RunFailure{status, message + '\n'};
}

std::string describe(const LineItem &item) {
    std::string text = item.kind;
    if (item.number > 0)
        text += ' ' + std::to_string(item.number);
    if (item.count > 0)
        text += " of " + std::to_string(item.count);
    return text;
}

std::string_view FilterLines::next(const LineItem &item) {
    std::string_view line;
    if (!read_(in_, line))
        fail_on_input("the input ends before " + describe(item));
    return line;
}

void skip_lines(FilterLines &lines, const char *kind, int count) {
    for (int i = 1; i <= count; ++i)
        lines.next({kind, i, count});
}

namespace {

void convert_vertex_line(std::string_view line, int number, float scale, TextWriter &out,
                         CollapsedPolygons &shape) {
    LineCursor fields(line);
    std::optional<float> x = read_real<float>(fields);
    std::optional<float> y = x ? read_real<float>(fields) : std::nullopt;
    std::optional<float> z = y ? read_real<float>(fields) : std::nullopt;
    if (!z)
        fail_on_input("vertex " + std::to_string(number) + " has fewer than three coordinates");
    try {
        const std::int32_t ix = scale_down(*x, scale);
        const std::int32_t iy = scale_down(*y, scale);
        const std::int32_t iz = scale_down(*z, scale);
        write_vertex(out, ix, iy, iz);
        shape.add_vertex(ix, iy, iz);
    } catch (const CoordinateRangeError &) {
        fail_on_input("vertex " + std::to_string(number) +
                          " does not fit 32-bit integer coordinates once scaled",
                      coordinate_range_status);
    }
}

} // namespace

void convert_vertex_lines(FilterLines &lines, int count, float scale, TextWriter &out,
                          CollapsedPolygons &shape) {
    for (int i = 1; i <= count; ++i)
        convert_vertex_line(lines.next({"vertex", i, count}), i, scale, out, shape);
}

void require_not_negative(int value, const char *what) {
    if (value < 0)
        fail_on_input("the count line gives a negative " + std::string(what) + " (" +
                      std::to_string(value) + ")");
}

int header_polygon_count(int polygons, bool twins) {
    if (!twins)
        return polygons;
    if (polygons > max_double_sided_polygons)
        fail_on_input(std::to_string(polygons) +
                      " polygons written twice do not fit the 16-bit polygon count of the header");
    return polygons * 2;
}

int read_polygon_vertex_count(LineCursor &fields, int polygon) {
    const int count = read_integer_field(fields);
    if (count < 0)
        fail_on_input("polygon " + std::to_string(polygon) +
                      " announces a negative vertex count (" + std::to_string(count) + ")");
    return count;
}

void fail_on_missing_index(int polygon) {
    fail_on_input("polygon " + std::to_string(polygon) +
                  " lists fewer vertices than its vertex count");
}

void fail_on_index(int polygon, std::int16_t field, int vertices) {
    fail_on_input("polygon " + std::to_string(polygon) + " refers to vertex " +
                  std::to_string(field) + ", which is not one of the " + std::to_string(vertices) +
                  " vertices");
}

void write_polygon_lines(PolygonOutput &output, std::uint16_t code,
                         std::span<const std::int16_t> indices) {
    write_polygon(output.out, CodeForm::hexadecimal, code, indices);
    output.shape.add_polygon(indices);
    if (output.twins) {
        write_polygon(output.out, CodeForm::hexadecimal, code, indices, IndexOrder::reversed);
        output.shape.add_polygon(indices);
    }
}

} // namespace plg
