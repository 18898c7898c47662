// The geometry stage: reads the .geom file twice, first to find the largest
// coordinate value, then to write each vertex scaled as soon as it is read, so
// no vertex is held in memory. Then the polygons, with their surface codes.
#include "marvolt/off_object.hpp"

#include "plg/collapsed_polygons.hpp"
#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"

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
    std::int16_t int16() { return plg::low16(need(plg::read_integer(in_))); }
    plg::TextReader &text() { return in_; }
    const std::string &name() const { return name_; }

  private:
    template <class T> T need(std::optional<T> value) {
        if (!value)
            fail_object(result::bad_geometry_data,
                        "Unexpected end or bad number in geometry file '" + name_ + "'\n");
        return *value;
    }

    plg::TextReader &in_;
    const std::string &name_;
};

struct Counts {
    std::int16_t vertices;
    std::int16_t polygons;
};

// The first two counts must be there; the third is skipped if it can be, and
// when it is missing the reading goes on from where it stopped. A count that
// is negative as a 16-bit number would make a PLG header no reader accepts.
Counts read_counts(GeometryReader &geometry) {
    plg::TextReader &in = geometry.text();
    auto vertices = plg::read_integer(in);
    auto polygons = vertices ? plg::read_integer(in) : std::nullopt;
    plg::read_integer(in);
    if (!polygons || plg::low16(*vertices) < 0 || plg::low16(*polygons) < 0)
        fail_object(result::no_counts,
                    "Syntax error in line 1 of file '" + geometry.name() + "'\n");
    return {plg::low16(*vertices), plg::low16(*polygons)};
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

class Scaler {
  public:
    Scaler(double scale, double divisor) : scale_(scale), divisor_(divisor) {}
    // Rounded toward minus infinity; throws plg::CoordinateRangeError when the
    // result is not finite or does not fit 32 bits.
    std::int32_t operator()(double c) const {
        if (divisor_ == 0.0)
            return 0;
        return plg::floor_to_int32(c * scale_ / divisor_);
    }

  private:
    double scale_;
    double divisor_;
};

void write_comment(plg::TextWriter &plg, const std::optional<std::string> &text) {
    if (text)
        plg << "# " << *text << '\n';
}

void write_vertices(GeometryReader &geometry, int vertex_count, const Scaler &scaled,
                    plg::TextWriter &plg, plg::CollapsedPolygons &shape) {
    for (int v = 0; v < vertex_count; ++v) {
        const double x = geometry.real();
        const double y = geometry.real();
        const double z = geometry.real();
        try {
            const std::int32_t ix = scaled(x);
            const std::int32_t iy = scaled(y);
            const std::int32_t iz = scaled(z);
            plg::write_vertex(plg, ix, iy, iz);
            shape.add_vertex(ix, iy, iz);
        } catch (const plg::CoordinateRangeError &) {
            fail_object(result::coordinate_out_of_range,
                        "Scaled coordinate out of range in file '" + geometry.name() + "'\n");
        }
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
std::int16_t read_index(GeometryReader &geometry, int polygon, int vertex_count) {
    const std::int16_t number = geometry.int16();
    const std::int16_t index = plg::zero_based_index(number);
    if (!plg::names_a_vertex(index, vertex_count))
        fail_object(result::index_out_of_range,
                    "Vertex index " + std::to_string(number) + " out of range in poly " +
                        std::to_string(polygon) + " in file '" + geometry.name() + "'\n");
    return index;
}

// The indices are written as the file counts them less 1, in the order read
// for a clockwise object and reversed for a counter-clockwise one.
void write_polygons(GeometryReader &geometry, const Counts &counts, VertexOrder order,
                    const ColourMap &colours, plg::TextWriter &plg, plg::CollapsedPolygons &shape) {
    std::array<std::int16_t, vertex_index_buffer_size> indices{};
    for (int i = 0; i < counts.polygons; ++i) {
        const std::int16_t n = geometry.int16();
        if (n >= vertex_index_buffer_size)
            fail_object(result::too_many_vertices, "Too many vertices in poly " +
                                                       std::to_string(i + 1) + " in file '" +
                                                       geometry.name() + "'\n");
        const int count = std::max<int>(n, 0);
        for (int j = 0; j < count; ++j)
            indices[j] = read_index(geometry, i + 1, counts.vertices);
        plg::write_polygon(plg, plg::CodeForm::decimal,
                           static_cast<std::uint16_t>(surface_code(colours, i)), n,
                           std::span(indices.data(), static_cast<std::size_t>(count)),
                           order == VertexOrder::clockwise ? plg::IndexOrder::as_listed
                                                           : plg::IndexOrder::reversed);
        shape.add_polygon(std::span(indices.data(), static_cast<std::size_t>(count)));
    }
}

void convert_open_geometry(GeometryReader &geometry, const ObjectSettings &settings, double scale,
                           const ColourMap &colours, plg::TextWriter &plg,
                           plg::TextWriter &messages) {
    const Counts counts = read_counts(geometry);
    messages << "Scanning vertices...\n";
    const Scaler scaled(scale, find_divisor(geometry, counts.vertices));

    if (!geometry.text().rewind())
        fail_object(result::no_geometry_file,
                    "Could not reread geometry file '" + geometry.name() + "'\n");
    read_counts(geometry);

    write_comment(plg, settings.description);
    write_comment(plg, settings.author);
    write_comment(plg, settings.copyright);
    plg::write_header(plg, settings.name, counts.vertices, counts.polygons);

    messages << "Scaling and generating vertices...\n";
    plg::CollapsedPolygons shape(counts.vertices);
    write_vertices(geometry, counts.vertices, scaled, plg, shape);
    messages << "Processing polygon data...\n";
    write_polygons(geometry, counts, settings.vertex_order, colours, plg, shape);
    if (shape.collapsed() > 0)
        messages << "Warning: " << shape.message() << '\n';
}

} // namespace

void convert_geometry(const ObjectSettings &settings, const std::string &input_name, double scale,
                      const ColourMap &colours, plg::TextWriter &plg, plg::TextWriter &messages) {
    const std::string geometry_name =
        settings.geometry_file ? *settings.geometry_file : input_name + ".geom";
    auto source = plg::FileSource::open(geometry_name);
    if (!source)
        fail_object(result::no_geometry_file,
                    "Could not open geometry file '" + geometry_name + "'\n");
    plg::TextReader in(*source);
    GeometryReader geometry(in, geometry_name);
    convert_open_geometry(geometry, settings, scale, colours, plg, messages);
}

} // namespace marvolt
