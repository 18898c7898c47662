#include "tuvara/tuvara.hpp"

#include "plg/command_line.hpp"
#include "plg/line_filter.hpp"
#include "plg/numbers.hpp"
#include "plg/object_writer.hpp"
#include "plg/surface_code.hpp"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace tuvara {

namespace {

constexpr unsigned srf_surface_parameter = 0xA8;

// Both arguments go by position; there are no options.
constexpr plg::FilterUsage usage{
    "tuvara", "an SRF surface", "tuvara [scale [name]] < in.srf > out.plg",
    "Converts an SRF surface on standard input into one PLG object on standard output.\n"
    "  scale  multiplies every coordinate, which is then rounded down (default 1)\n"
    "  name   the name of the object (default surf)\n"
    "A sides value of 2 in the file writes every polygon a second time, reversed.\n"
    "Messages go to standard error. See tuvara(1).\n",
    "Created by TUVARA"};

// A line whose first character is '*' is a comment wherever it stands and
// counts as no line; one with blanks before the '*' is data.
bool read_srf_line(plg::TextReader &in, std::string_view &line) {
    while (in.view_line(line))
        if (line.empty() || line.front() != '*')
            return true;
    return false;
}

struct SrfCounts {
    std::int64_t skip;
    std::int64_t vertices;
    std::int64_t polygons;
    int max_polygon_size;
    int sides;
};

// Line 2 gives the format's version. A version-2 file holds the single
// integer 2 there and six counts on its count line.
bool is_version_2(std::string_view line) {
    plg::LineCursor fields(line);
    const std::optional<std::int64_t> version = plg::read_integer(fields);
    plg::skip_space(fields);
    return version == 2 && fields.peek() < 0;
}

// Line 3: five decimal counts (skip count, vertices, polygons, largest
// polygon, sides); in a version-2 file six, the fourth of which is not used.
SrfCounts read_count_line(plg::FilterInput &input, bool version_2) {
    plg::LineCursor fields(input.next({"the count line"}));
    std::vector<std::int64_t> values;
    while (values.size() < 7)
        if (std::optional<std::int64_t> number = plg::read_integer(fields))
            values.push_back(*number);
        else
            break;
    if (values.size() < 5)
        input.fail("the count line holds fewer than five numbers");
    if (version_2 && values.size() == 6)
        values.erase(values.begin() + 3);
    return {values[0], values[1], values[2], plg::low16(values[3]), plg::low16(values[4])};
}

// The sides value says whether the surface is double-sided: 2 writes every
// polygon twice, 1 once.
bool twins_for_sides(const plg::FilterInput &input, int sides) {
    if (sides != 1 && sides != 2)
        input.fail("the sides value is " + std::to_string(sides) + "; it must be 1 or 2");
    return sides == 2;
}

// The index table is sized by the file. A maximum polygon size of zero or less
// gets no table, just as an allocation that fails.
bool allocate_index_table(std::vector<plg::VertexIndex> &table, int max_polygon_size) {
    if (max_polygon_size <= 0)
        return false;
    try {
        table.reserve(static_cast<std::size_t>(max_polygon_size));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Cosine shading with the low four bits of the polygon's own colour number.
std::uint16_t srf_surface_code(std::int16_t colour) {
    return plg::compose_surface_code(plg::Shading::cosine, static_cast<std::uint16_t>(colour),
                                     srf_surface_parameter);
}

// "n m i1 ... in". A polygon larger than the maximum polygon size is still
// written whole: the table grows, bounded by a 16-bit count.
void convert_srf_polygon(const plg::FilterInput &input, std::string_view line, int number,
                         std::vector<plg::VertexIndex> &table, bool twins,
                         plg::ObjectWriter &object) {
    plg::LineCursor fields(line);
    const int count = input.read_polygon_vertex_count(fields, number);
    const std::int16_t colour = plg::read_integer_field(fields);
    const std::int64_t vertices = object.counts().vertices;
    table.resize(static_cast<std::size_t>(count));
    for (plg::VertexIndex &index : table)
        index = input.read_polygon_index(fields, number, vertices);
    plg::write_polygon_lines(object, srf_surface_code(colour), table, twins);
}

constexpr plg::ObjectStyle srf_object_style(float scale) {
    return {plg::CodeForm::hexadecimal, {scale}, status_coordinate_range};
}

} // namespace

void run_tuvara(const plg::Arguments &args, plg::Streams streams) {
    const auto settings =
        plg::start_conversion(args, streams, usage, plg::FilterOptions::none, "surf");
    if (!settings)
        return;
    plg::FilterInput input(streams.in, read_srf_line, status_bad_input);
    input.next({"line", 1});
    const bool version_2 = is_version_2(input.next({"line", 2}));
    const SrfCounts counts = read_count_line(input, version_2);

    std::vector<plg::VertexIndex> table;
    if (!allocate_index_table(table, counts.max_polygon_size))
        plg::fail(status_no_index_table, "Couldn't allocate memory\n", plg::RunFailure::error);

    const int skip = input.count(counts.skip, "skip count");
    const int vertices = input.count(counts.vertices, "vertex count");
    const int polygons = input.count(counts.polygons, "polygon count");
    const bool twins = twins_for_sides(input, counts.sides);
    plg::ObjectWriter object(streams.out, srf_object_style(settings->scale), settings->name,
                             plg::ObjectCounts::of(vertices, polygons, twins));

    input.skip("skipped line", skip);
    input.convert_vertex_lines(vertices, object);
    input.convert_polygon_lines(polygons, [&](std::string_view line, int number) {
        convert_srf_polygon(input, line, number, table, twins, object);
    });
    plg::warn_of_object(object, usage.tool, streams.err);
}

} // namespace tuvara
