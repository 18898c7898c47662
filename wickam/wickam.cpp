#include "wickam/wickam.hpp"

#include "plg/collapsed_polygons.hpp"
#include "plg/command_line.hpp"
#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"
#include "wickam/byu_input.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wickam {

namespace {

constexpr std::size_t max_polygon_vertices = 100;

struct Settings {
    float scale = 1.0f;
    bool double_sided = false;
    std::string name = "byuinput";
};

struct ByuHeader {
    std::int64_t parts = 0;
    std::int64_t vertices = 0;
    std::int64_t polygons = 0;
};

// Options come first (any whose second character is 'd' asks for
// double-sided output, the others are reported and ignored), then an optional
// scale and an optional object name.
constexpr plg::FilterUsage usage{
    "wickam", "a Movie.BYU object", "wickam [-d] [scale [name]] < in.byu > out.plg",
    "Converts a Movie.BYU object on standard input into one PLG object on standard output.\n"
    "  -d     writes every polygon a second time, in the input order (double-sided)\n"
    "  scale  multiplies every coordinate, which is then rounded down (default 1)\n"
    "  name   the name of the object (default byuinput)\n"
    "Messages go to standard error; \"Early EOF!\" goes to standard output. See wickam(1).\n"};

Settings read_command_line(const plg::Arguments &args, plg::TextWriter &err) {
    Settings settings;
    const plg::LeadingOptions options = plg::read_leading_options(args);
    settings.double_sided = options.double_sided;
    for (std::string_view option : options.unknown)
        err << "Ignoring unknown option '" << option << "'\n";
    plg::read_scale_and_name(args, options.first_positional, settings.scale, settings.name,
                             usage.tool, err);
    return settings;
}

ByuHeader read_byu_header(ByuInput &in) {
    ByuHeader header;
    header.parts = in.integer({"header number", 1});
    header.vertices = in.integer({"header number", 2});
    header.polygons = in.integer({"header number", 3});
    in.integer({"header number", 4}); // the edge count, which nothing needs
    return header;
}

// A count outside the 16-bit range of PLG counts would be wrapped or make the
// sections below meaningless, so it ends the run before anything is written.
void require_count_fits(std::int64_t count, const char *what) {
    if (count < 0 || count > plg::max_count)
        throw plg::RunFailure{status_bad_input, "the " + std::string(what) + " count " +
                                                    std::to_string(count) + " is outside 0 to " +
                                                    std::to_string(plg::max_count) + '\n'};
}

void require_usable_header(const ByuHeader &header, const Settings &settings) {
    require_count_fits(header.parts, "part");
    require_count_fits(header.vertices, "vertex");
    require_count_fits(header.polygons, "polygon");
    if (settings.double_sided && header.polygons > plg::max_double_sided_polygons)
        throw plg::RunFailure{status_bad_input,
                              std::to_string(header.polygons) +
                                  " polygons are too many to write double-sided (at most " +
                                  std::to_string(plg::max_double_sided_polygons) + ")\n"};
}

void skip_part_records(ByuInput &in, std::int64_t parts) {
    for (std::int64_t part = 1; part <= parts; ++part) {
        in.integer({"part record", part});
        in.integer({"part record", part});
    }
}

void convert_vertices(ByuInput &in, std::int64_t vertices, float scale, plg::TextWriter &out,
                      plg::CollapsedPolygons &shape) {
    for (std::int64_t vertex = 1; vertex <= vertices; ++vertex) {
        float x = in.real({"vertex", vertex});
        float y = in.real({"vertex", vertex});
        float z = in.real({"vertex", vertex});
        try {
            const std::int32_t ix = plg::scale_down(x, scale);
            const std::int32_t iy = plg::scale_down(y, scale);
            const std::int32_t iz = plg::scale_down(z, scale);
            plg::write_vertex(out, ix, iy, iz);
            shape.add_vertex(ix, iy, iz);
        } catch (const plg::CoordinateRangeError &) {
            throw plg::RunFailure{status_coordinate_range,
                                  "vertex " + std::to_string(vertex) +
                                      " is out of range once scaled (not a 32-bit integer)\n"};
        }
    }
}

using PolygonIndices = std::array<std::int16_t, max_polygon_vertices>;

// Reads one polygon's vertex numbers into `indices` (their absolute values as
// 16-bit numbers, made 0-based) and returns how many there are. A negative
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
        const std::int16_t vertex = plg::low16(magnitude);
        indices[count] = plg::zero_based_index(vertex);
        if (!plg::names_a_vertex(indices[count++], static_cast<int>(vertices)))
            throw plg::RunFailure{status_bad_input,
                                  "polygon " + std::to_string(polygon) + " refers to vertex " +
                                      std::to_string(vertex) + ", which is not one of the " +
                                      std::to_string(vertices) + " vertices\n"};
        if (number < 0)
            break;
    }
    return count;
}

// The colours 1 to 15 in turn, one for each polygon line written.
std::uint16_t cycling_colour(std::uint64_t lines_written) {
    return static_cast<std::uint16_t>(lines_written % 15 + 1);
}

// Movie.BYU lists a polygon's vertices the other way round from PLG, so the
// front line reverses them and the back line of a double-sided polygon keeps
// the input order.
void convert_polygons(ByuInput &in, const ByuHeader &header, bool double_sided,
                      plg::TextWriter &out, plg::CollapsedPolygons &shape) {
    PolygonIndices indices{};
    std::uint64_t lines_written = 0;
    for (std::int64_t polygon = 1; polygon <= header.polygons; ++polygon) {
        std::span<const std::int16_t> read(indices.data(),
                                           read_polygon(in, polygon, header.vertices, indices));
        plg::write_polygon(out, plg::CodeForm::decimal, cycling_colour(lines_written++), read,
                           plg::IndexOrder::reversed);
        shape.add_polygon(read);
        if (double_sided) {
            plg::write_polygon(out, plg::CodeForm::decimal, cycling_colour(lines_written++), read);
            shape.add_polygon(read);
        }
    }
}

void convert_byu_object(const Settings &settings, ByuInput &in, plg::Streams streams) {
    const ByuHeader header = read_byu_header(in);
    require_usable_header(header, settings);
    const std::int64_t polygon_lines =
        settings.double_sided ? 2 * header.polygons : header.polygons;
    plg::write_header(streams.out, settings.name, static_cast<int>(header.vertices),
                      static_cast<int>(polygon_lines));
    skip_part_records(in, header.parts);
    plg::CollapsedPolygons shape(static_cast<int>(header.vertices));
    convert_vertices(in, header.vertices, settings.scale, streams.out, shape);
    convert_polygons(in, header, settings.double_sided, streams.out, shape);
    plg::warn_of_collapsed_polygons(shape, usage.tool, streams.err);
}

} // namespace

void run_wickam(const plg::Arguments &args, plg::Streams streams) {
    if (!plg::start_filter(args, streams, usage))
        return;
    const Settings settings = read_command_line(args, streams.err);
    ByuInput in(streams.in);
    convert_byu_object(settings, in, streams);
}

} // namespace wickam
