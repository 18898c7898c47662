#include "brenlo/brenlo.hpp"

#include "plg/command_line.hpp"
#include "plg/line_filter.hpp"
#include "plg/numbers.hpp"
#include "plg/object_writer.hpp"
#include "plg/surface_code.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace brenlo {

namespace {

// Every polygon gets cosine shading in colour 5: 0x15A8.
constexpr std::uint16_t shd_surface_code = plg::compose_surface_code(plg::Shading::cosine, 5, 0xA8);
constexpr std::size_t index_table_size = 100;

// Options first ("-d" asks for twins, any other is ignored silently), then
// the scale and the name.
constexpr plg::FilterUsage usage{
    "brenlo", "an SHD object", "brenlo [-d] [scale [name]] < in.shd > out.plg",
    "Converts an SHD object on standard input into one PLG object on standard output.\n"
    "  -d     writes every polygon a second time, reversed (double-sided)\n"
    "  scale  multiplies every coordinate, which is then rounded down (default 1)\n"
    "  name   the name of the object (default surf)\n"
    "Messages go to standard error. See brenlo(1).\n",
    "Created by BRENLO"};

// Every line of an SHD file is data; there are no comment lines.
bool read_shd_line(plg::TextReader &in, std::string_view &line) { return in.view_line(line); }

struct ShdCounts {
    int vertices;
    int polygons;
};

// Line 1: two decimal counts, each taken to 16 bits read unsigned.
ShdCounts read_count_line(plg::FilterInput &input) {
    plg::LineCursor fields(input.next({"the count line"}));
    std::optional<std::int64_t> vertices = plg::read_integer(fields);
    std::optional<std::int64_t> polygons = vertices ? plg::read_integer(fields) : std::nullopt;
    if (!polygons)
        input.fail("the count line holds fewer than two numbers");
    return {input.count(*vertices, "vertex count"), input.count(*polygons, "polygon count")};
}

// "n i1 ... in", with no colour. Only the first 100 indices fit the fixed
// table; the rest of a longer line stays unread.
void convert_shd_polygon(const plg::FilterInput &input, std::string_view line, int number,
                         bool twins, plg::ObjectWriter &object) {
    std::array<plg::VertexIndex, index_table_size> table;
    plg::LineCursor fields(line);
    const int count = input.read_polygon_vertex_count(fields, number);
    const std::int64_t vertices = object.counts().vertices;
    const std::size_t stored = std::min(static_cast<std::size_t>(count), table.size());
    for (std::size_t i = 0; i < stored; ++i)
        table[i] = input.read_polygon_index(fields, number, vertices);
    plg::write_polygon_lines(object, shd_surface_code, std::span(table.data(), stored), twins);
}

} // namespace

void run_brenlo(const plg::Arguments &args, plg::Streams streams) {
    const auto settings =
        plg::start_conversion(args, streams, usage, plg::FilterOptions::others_ignored, "surf");
    if (!settings)
        return;
    plg::FilterInput input(streams.in, read_shd_line, status_bad_input);
    const ShdCounts counts = read_count_line(input);
    const plg::ObjectStyle style{
        plg::CodeForm::hexadecimal, {settings->scale}, status_coordinate_range};
    plg::ObjectWriter object(
        streams.out, style, settings->name,
        plg::ObjectCounts::of(counts.vertices, counts.polygons, settings->double_sided));

    input.next({"line", 2});
    input.convert_vertex_lines(counts.vertices, object);
    input.convert_polygon_lines(counts.polygons, [&](std::string_view line, int number) {
        convert_shd_polygon(input, line, number, settings->double_sided, object);
    });
    plg::warn_of_object(object, usage.tool, streams.err);
}

} // namespace brenlo
