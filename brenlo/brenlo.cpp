#include "brenlo/brenlo.hpp"

#include "plg/command_line.hpp"
#include "plg/line_filter.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"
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

struct Settings {
    bool twins = false;
    float scale = 1;
    std::string name = "surf";
};

// Options first (any whose second character is 'd' asks for twins, the
// others are ignored silently), then the scale and the name.
constexpr plg::FilterUsage usage{
    "brenlo", "an SHD object", "brenlo [-d] [scale [name]] < in.shd > out.plg",
    "Converts an SHD object on standard input into one PLG object on standard output.\n"
    "  -d     writes every polygon a second time, reversed (double-sided)\n"
    "  scale  multiplies every coordinate, which is then rounded down (default 1)\n"
    "  name   the name of the object (default surf)\n"
    "Messages go to standard error. See brenlo(1).\n",
    "Created by BRENLO"};

Settings read_command_line(const plg::Arguments &args, plg::TextWriter &err) {
    Settings settings;
    const plg::LeadingOptions options = plg::read_leading_options(args);
    settings.twins = options.double_sided;
    plg::read_scale_and_name(args, options.first_positional, settings.scale, settings.name,
                             usage.tool, err);
    return settings;
}

// Every line of an SHD file is data; there are no comment lines.
bool read_shd_line(plg::TextReader &in, std::string_view &line) { return in.view_line(line); }

struct ShdCounts {
    int vertices;
    int polygons;
};

// Line 1: two decimal counts, each taken to 16 bits.
ShdCounts parse_count_line(std::string_view line) {
    plg::LineCursor fields(line);
    std::optional<std::int64_t> vertices = plg::read_integer(fields);
    std::optional<std::int64_t> polygons = vertices ? plg::read_integer(fields) : std::nullopt;
    if (!polygons)
        plg::fail_on_input("the count line holds fewer than two numbers");
    return {plg::low16(*vertices), plg::low16(*polygons)};
}

// "n i1 ... in", with no colour. Only the first 100 indices fit the fixed
// table; the rest of a longer line stays unread.
void convert_shd_polygon(std::string_view line, int number, plg::PolygonOutput &output) {
    std::array<std::int16_t, index_table_size> table;
    plg::LineCursor fields(line);
    const int count = plg::read_polygon_vertex_count(fields, number);
    const std::size_t stored = std::min(static_cast<std::size_t>(count), table.size());
    for (std::size_t i = 0; i < stored; ++i)
        table[i] = plg::read_polygon_index(fields, number, output.vertices);
    plg::write_polygon_lines(output, shd_surface_code, std::span(table.data(), stored));
}

} // namespace

void run_brenlo(const plg::Arguments &args, plg::Streams streams) {
    if (!plg::start_filter(args, streams, usage))
        return;
    const Settings settings = read_command_line(args, streams.err);
    plg::FilterLines lines(streams.in, read_shd_line);
    const ShdCounts counts = parse_count_line(lines.next({"the count line"}));
    plg::require_not_negative(counts.vertices, "vertex count");
    plg::require_not_negative(counts.polygons, "polygon count");
    plg::write_header(streams.out, settings.name, counts.vertices,
                      plg::header_polygon_count(counts.polygons, settings.twins));

    lines.next({"line", 2});
    plg::CollapsedPolygons shape(counts.vertices);
    plg::convert_vertex_lines(lines, counts.vertices, settings.scale, streams.out, shape);
    plg::PolygonOutput output{streams.out, shape, counts.vertices, settings.twins};
    plg::convert_polygon_lines(lines, counts.polygons, [&](std::string_view line, int number) {
        convert_shd_polygon(line, number, output);
    });
    plg::warn_of_collapsed_polygons(shape, usage.tool, streams.err);
}

} // namespace brenlo
