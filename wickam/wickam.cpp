#include "wickam/wickam.hpp"

#include "plg/command_line.hpp"
#include "plg/numbers.hpp"
#include "plg/object_writer.hpp"
#include "wickam/byu_input.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wickam {

namespace {

constexpr std::size_t max_polygon_vertices = 100;

struct ByuHeader {
    std::int64_t parts = 0;
    std::int64_t vertices = 0;
    std::int64_t polygons = 0;
};

// Options come first ("-d" asks for double-sided output, any other is
// reported and ignored), then an optional scale and an optional object name.
constexpr plg::FilterUsage usage{
    "wickam", "a Movie.BYU object", "wickam [-d] [scale [name]] < in.byu > out.plg",
    "Converts a Movie.BYU object on standard input into one PLG object on standard output.\n"
    "  -d     writes every polygon a second time, in the input order (double-sided)\n"
    "  scale  multiplies every coordinate, which is then rounded down (default 1)\n"
    "  name   the name of the object (default byuinput)\n"
    "Messages go to standard error; \"Early EOF!\" goes to standard output. See wickam(1).\n"};

ByuHeader read_byu_header(ByuInput &in) {
    ByuHeader header;
    header.parts = in.integer({"header number", 1});
    header.vertices = in.integer({"header number", 2});
    header.polygons = in.integer({"header number", 3});
    in.integer({"header number", 4}); // the edge count, which nothing needs
    return header;
}

// The header's counts are 16-bit numbers read unsigned. One outside that
// range would make the sections below meaningless, so it ends the run before
// anything is written. An object of more than 32,767 vertices or polygon
// lines is written as several PLG objects.
void require_count_fits(std::int64_t count, const char *what) {
    if (count < 0 || count > plg::max_source_vertices)
        plg::fail(status_bad_input, "the " + std::string(what) + " count " + std::to_string(count) +
                                        " is outside 0 to " +
                                        std::to_string(plg::max_source_vertices) + '\n');
}

plg::ObjectCounts usable_counts(const ByuHeader &header, const plg::ConversionSettings &settings) {
    require_count_fits(header.parts, "part");
    require_count_fits(header.vertices, "vertex");
    require_count_fits(header.polygons, "polygon");
    return plg::ObjectCounts::of(header.vertices, header.polygons, settings.double_sided);
}

void skip_part_records(ByuInput &in, std::int64_t parts) {
    for (std::int64_t part = 1; part <= parts; ++part) {
        in.integer({"part record", part});
        in.integer({"part record", part});
    }
}

void convert_vertices(ByuInput &in, std::int64_t vertices, plg::ObjectWriter &object) {
    for (std::int64_t vertex = 1; vertex <= vertices; ++vertex) {
        const float x = in.real({"vertex", vertex});
        const float y = in.real({"vertex", vertex});
        const float z = in.real({"vertex", vertex});
        object.vertex(x, y, z);
    }
}

using PolygonIndices = std::array<plg::VertexIndex, max_polygon_vertices>;

// Reads one polygon's vertex numbers into `indices` (their absolute values as
// 16-bit numbers read unsigned, made 0-based) and returns how many there are. A negative
// number ends the polygon; so does a full table, and the next number then
// begins the next polygon. A number that names none of the object's
// `vertices` vertices ends the run: a renderer would read outside its table.
std::size_t read_polygon(ByuInput &in, std::int64_t polygon, std::int64_t vertices,
                         PolygonIndices &indices) {
    std::size_t count = 0;
    while (count < indices.size()) {
        const std::int64_t number = in.integer({"polygon", polygon});
        const std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number)
                                                   : static_cast<std::uint64_t>(number);
        indices[count] = plg::zero_based_index(static_cast<std::int64_t>(magnitude));
        if (!plg::names_a_vertex(indices[count++], vertices))
            plg::fail(status_bad_input, "polygon " + std::to_string(polygon) +
                                            " refers to vertex " + std::to_string(magnitude) +
                                            ", which is not one of the " +
                                            std::to_string(vertices) + " vertices\n");
        if (number < 0)
            break;
    }
    return count;
}

// The colours 1 to 15 in turn, one for each polygon line written.
std::uint16_t cycling_colour(std::int64_t lines_written) {
    return static_cast<std::uint16_t>(lines_written % 15 + 1);
}

// Movie.BYU lists a polygon's vertices the other way round from PLG, so the
// front line reverses them and the back line of a double-sided polygon keeps
// the input order.
void convert_polygons(ByuInput &in, const ByuHeader &header, bool double_sided,
                      plg::ObjectWriter &object) {
    PolygonIndices indices{};
    for (std::int64_t polygon = 1; polygon <= header.polygons; ++polygon) {
        std::span<const plg::VertexIndex> read(indices.data(),
                                               read_polygon(in, polygon, header.vertices, indices));
        const std::uint16_t front = cycling_colour(object.written().polygon_lines);
        if (double_sided)
            object.polygon_and_twin(front, read, plg::IndexOrder::reversed,
                                    cycling_colour(object.written().polygon_lines + 1));
        else
            object.polygon(front, read, plg::IndexOrder::reversed);
    }
}

void convert_byu_object(const plg::ConversionSettings &settings, ByuInput &in,
                        plg::Streams streams) {
    const ByuHeader header = read_byu_header(in);
    const plg::ObjectCounts counts = usable_counts(header, settings);
    const plg::ObjectStyle style{plg::CodeForm::decimal, {settings.scale}, status_coordinate_range};
    plg::ObjectWriter object(streams.out, style, settings.name, counts);
    skip_part_records(in, header.parts);
    convert_vertices(in, header.vertices, object);
    convert_polygons(in, header, settings.double_sided, object);
    plg::warn_of_object(object, usage.tool, streams.err);
}

} // namespace

void run_wickam(const plg::Arguments &args, plg::Streams streams) {
    if (const auto settings = plg::start_conversion(
            args, streams, usage, plg::FilterOptions::others_reported, "byuinput")) {
        ByuInput in(streams.in);
        convert_byu_object(*settings, in, streams);
    }
}

} // namespace wickam
