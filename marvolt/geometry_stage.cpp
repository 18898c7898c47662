// The geometry stage: reads the .geom file twice, first to find the largest
// coordinate value, then to write each vertex scaled as soon as it is read, so
// no vertex is held in memory. Then the polygons, with their surface codes.
#include "marvolt/off_object.hpp"

#include "marvolt/marvolt.hpp"
#include "plg/file_names.hpp"
#include "plg/numbers.hpp"
#include "plg/object_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace marvolt {

namespace {

// The indices of one polygon; a polygon may have at most 99 vertices.
constexpr int vertex_index_buffer_size = 100;

// The geometry file, read number by number. A number that is missing (the
// file ended, or holds text there) fails the object.
class GeometryReader {
  public:
    GeometryReader(plg::TextReader &in, const std::string &name) : in_(in), name_(name) {}

    double real() { return need(plg::read_real<double>(in_)); }
    std::int64_t integer() { return need(plg::read_integer(in_)); }
    plg::TextReader &text() { return in_; }
    const std::string &name() const { return name_; }

  private:
    template <class T> T need(std::optional<T> value) {
        if (!value)
            fail("Unexpected end or bad number in geometry file '" + name_ + "'\n");
        return *value;
    }

    plg::TextReader &in_;
    const std::string &name_;
};

struct Counts {
    int vertices;
    int polygons;
};

// The first two counts must be there; the third is skipped if it can be, and
// when it is missing the reading goes on from where it stopped. Each count
// keeps its low 16 bits, read unsigned; a negative one makes no object.
Counts read_counts(GeometryReader &geometry) {
    plg::TextReader &in = geometry.text();
    auto vertices = plg::read_integer(in);
    auto polygons = vertices ? plg::read_integer(in) : std::nullopt;
    plg::read_integer(in);
    if (!polygons || *vertices < 0 || *polygons < 0)
        fail("Syntax error in line 1 of file '" + geometry.name() + "'\n");
    return {plg::low16_unsigned(*vertices), plg::low16_unsigned(*polygons)};
}

// The divisor that makes the largest coordinate value become the scale. When
// no coordinate is positive, dividing by the largest value would mirror the
// object (or divide by 0), so the largest magnitude is taken instead; it is 0
// only when every coordinate is 0.
double find_divisor(GeometryReader &geometry, int vertex_count) {
    double largest = 0.0;
    double largest_magnitude = 0.0;
    for (int v = 0; v < vertex_count; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            double c = geometry.real();
            if ((v == 0 && axis == 0) || c > largest)
                largest = c;
            largest_magnitude = std::max(largest_magnitude, std::fabs(c));
        }
    }
    return largest > 0.0 ? largest : largest_magnitude;
}

// Each coordinate × scale / divisor, rounded toward minus infinity. When the
// divisor is 0 every coordinate is 0, and stays 0 whatever the scale.
plg::Scaling scaling_of(double scale, double divisor) {
    if (divisor == 0.0)
        return {0.0, 1.0};
    return {scale, divisor};
}

void write_comment(plg::TextWriter &plg, const std::optional<std::string> &text) {
    if (text)
        plg << "# " << *text << '\n';
}

void write_vertices(GeometryReader &geometry, int vertex_count, plg::ObjectWriter &object) {
    for (int v = 0; v < vertex_count; ++v) {
        const double x = geometry.real();
        const double y = geometry.real();
        const double z = geometry.real();
        object.vertex(x, y, z);
    }
}

std::int16_t surface_code(const ColourMap &colours, int polygon) {
    if (colours.empty())
        return 1;
    // Polygons beyond the colour file take its last entry.
    std::size_t entry = std::min(static_cast<std::size_t>(polygon), colours.size() - 1);
    return colours[entry];
}

// A vertex index of polygon `polygon` (counted from 1 as the file counts
// vertices) as PLG numbers it. One that names none of the object's vertices
// fails the object: a renderer would read outside its vertex table.
plg::VertexIndex read_index(GeometryReader &geometry, int polygon, int vertex_count) {
    const std::int64_t number = geometry.integer();
    const plg::VertexIndex index = plg::zero_based_index(number);
    if (!plg::names_a_vertex(index, vertex_count))
        fail("Vertex index " + std::to_string(number) + " out of range in poly " +
             std::to_string(polygon) + " in file '" + geometry.name() + "'\n");
    return index;
}

// The indices are written as the file counts them less 1, in the order read
// for a clockwise object and reversed for a counter-clockwise one.
void write_polygons(GeometryReader &geometry, const Counts &counts, VertexOrder order,
                    const ColourMap &colours, plg::ObjectWriter &object) {
    std::array<plg::VertexIndex, vertex_index_buffer_size> indices{};
    for (int i = 0; i < counts.polygons; ++i) {
        const std::int64_t number = geometry.integer();
        const std::int16_t n = plg::low16(number);
        // A negative count would leave its indices to be read as the next polygons.
        if (n < 0)
            fail("Negative vertex count " + std::to_string(number) + " in poly " +
                 std::to_string(i + 1) + " in file '" + geometry.name() + "'\n");
        if (n >= vertex_index_buffer_size)
            fail("Too many vertices in poly " + std::to_string(i + 1) + " in file '" +
                 geometry.name() + "'\n");
        const auto count = static_cast<std::size_t>(n);
        for (std::size_t j = 0; j < count; ++j)
            indices[j] = read_index(geometry, i + 1, counts.vertices);
        object.polygon(static_cast<std::uint16_t>(surface_code(colours, i)), n,
                       std::span(indices.data(), count),
                       order == VertexOrder::clockwise ? plg::IndexOrder::as_listed
                                                       : plg::IndexOrder::reversed);
    }
}

void convert_open_geometry(GeometryReader &geometry, const ObjectSettings &settings, double scale,
                           const ColourMap &colours, plg::TextWriter &plg,
                           plg::TextWriter &messages) {
    const Counts counts = read_counts(geometry);
    messages << "Scanning vertices...\n";
    const plg::ObjectStyle style{plg::CodeForm::decimal,
                                 scaling_of(scale, find_divisor(geometry, counts.vertices)),
                                 status_failed, plg::RunFailure::output};

    if (!geometry.text().rewind())
        fail("Could not reread geometry file '" + geometry.name() + "'\n");
    read_counts(geometry);

    write_comment(plg, settings.description);
    write_comment(plg, settings.author);
    write_comment(plg, settings.copyright);
    plg::ObjectWriter object(plg, style, settings.name,
                             plg::ObjectCounts{counts.vertices, counts.polygons});

    messages << "Scaling and generating vertices...\n";
    write_vertices(geometry, counts.vertices, object);
    messages << "Processing polygon data...\n";
    write_polygons(geometry, counts, settings.vertex_order, colours, object);
    if (object.split())
        messages << "Warning: " << object.split()->message(object.name()) << '\n';
    if (const plg::CollapsedPolygons &collapsed = object.collapsed_polygons();
        collapsed.count() > 0)
        messages << "Warning: " << collapsed.message() << '\n';
}

} // namespace

void convert_geometry(const ObjectSettings &settings, const std::string &input_name, double scale,
                      const ColourMap &colours, plg::TextWriter &plg, plg::TextWriter &messages) {
    const std::string geometry_name = settings.geometry_file
                                          ? *settings.geometry_file
                                          : plg::file_with_suffix(input_name, ".geom");
    auto source = plg::FileSource::open(geometry_name);
    if (!source)
        fail("Could not open geometry file '" + geometry_name + "'\n");
    plg::TextReader in(*source);
    GeometryReader geometry(in, geometry_name);
    convert_open_geometry(geometry, settings, scale, colours, plg, messages);
}

} // namespace marvolt
