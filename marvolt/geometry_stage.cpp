// The geometry stage: reads the .geom file twice, first to find the largest
// coordinate value, then to write each vertex scaled as soon as it is read, so
// no vertex is held in memory. Then the polygons, with their surface codes.
#include "marvolt/off_object.hpp"

#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace marvolt {

namespace {

// The indices of one polygon; a polygon may have at most 99 vertices.
constexpr int vertex_index_buffer_size = 100;

// The geometry file ended, or held text, where a number was needed.
class MissingNumber : public std::runtime_error {
  public:
    MissingNumber() : std::runtime_error("missing number") {}
};

double need_real(plg::TextReader &in) {
    auto value = plg::read_real<double>(in);
    if (!value)
        throw MissingNumber();
    return *value;
}

std::int16_t need_int16(plg::TextReader &in) {
    auto value = plg::read_decimal(in);
    if (!value)
        throw MissingNumber();
    return plg::low16(*value);
}

struct Counts {
    std::int16_t vertices;
    std::int16_t polygons;
};

// The first two counts must be there; the third is skipped if it can be, and
// when it is missing the reading goes on from where it stopped. A count that
// is negative as a 16-bit number would make a PLG header no reader accepts.
std::optional<Counts> read_counts(plg::TextReader &in) {
    auto vertices = plg::read_decimal(in);
    auto polygons = vertices ? plg::read_decimal(in) : std::nullopt;
    if (!polygons)
        return std::nullopt;
    plg::read_decimal(in);
    Counts counts{plg::low16(*vertices), plg::low16(*polygons)};
    if (counts.vertices < 0 || counts.polygons < 0)
        return std::nullopt;
    return counts;
}

// The divisor that makes the largest coordinate value become the scale. When
// no coordinate is positive, dividing by the largest value would mirror the
// object (or divide by 0), so the largest magnitude is taken instead; it is 0
// only when every coordinate is 0.
double find_divisor(plg::TextReader &in, int vertex_count) {
    double largest = 0.0;
    double largest_magnitude = 0.0;
    for (int v = 0; v < vertex_count; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            double c = need_real(in);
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

void write_vertices(plg::TextReader &in, int vertex_count, const Scaler &scaled,
                    plg::TextWriter &plg) {
    for (int v = 0; v < vertex_count; ++v) {
        double x = need_real(in);
        double y = need_real(in);
        double z = need_real(in);
        plg::write_vertex(plg, scaled(x), scaled(y), scaled(z));
    }
}

std::int16_t surface_code(const ColourMap &colours, int polygon) {
    if (colours.empty())
        return 1;
    // Polygons beyond the colour file take its last entry.
    std::size_t entry = std::min(static_cast<std::size_t>(polygon), colours.size() - 1);
    return colours[entry];
}

// Returns result::done, or result::too_many_vertices after reporting it.
int write_polygons(plg::TextReader &in, int polygon_count, const ObjectSettings &settings,
                   const std::string &geometry_name, const ColourMap &colours, plg::TextWriter &plg,
                   plg::TextWriter &messages) {
    std::array<std::int16_t, vertex_index_buffer_size> indices{};
    for (int i = 0; i < polygon_count; ++i) {
        std::int16_t n = need_int16(in);
        if (n >= vertex_index_buffer_size) {
            messages << "Too many vertices in poly " << i + 1 << " in file '" << geometry_name
                     << "'\n";
            return result::too_many_vertices;
        }
        int count = std::max<int>(n, 0);
        for (int j = 0; j < count; ++j)
            indices[j] = need_int16(in);
        plg::write_polygon_start_decimal(plg, static_cast<std::uint16_t>(surface_code(colours, i)),
                                         n);
        // The files count vertices from 1; an index keeps its 16-bit width.
        auto from_zero = [](std::int16_t index) { return plg::low16(std::int64_t{index} - 1); };
        if (settings.vertex_order == VertexOrder::clockwise)
            for (int j = 0; j < count; ++j)
                plg::write_index(plg, from_zero(indices[j]));
        else
            for (int j = count - 1; j >= 0; --j)
                plg::write_index(plg, from_zero(indices[j]));
        plg << '\n';
    }
    return result::done;
}

int convert_open_geometry(plg::TextReader &in, const ObjectSettings &settings,
                          const std::string &geometry_name, double scale, const ColourMap &colours,
                          plg::TextWriter &plg, plg::TextWriter &messages) {
    auto counts = read_counts(in);
    if (!counts) {
        messages << "Syntax error in line 1 of file '" << geometry_name << "'\n";
        return result::no_counts;
    }
    messages << "Scanning vertices...\n";
    Scaler scaled(scale, find_divisor(in, counts->vertices));

    if (!in.rewind()) {
        messages << "Could not reread geometry file '" << geometry_name << "'\n";
        return result::no_geometry_file;
    }
    read_counts(in);

    write_comment(plg, settings.description);
    write_comment(plg, settings.author);
    write_comment(plg, settings.copyright);
    plg::write_header(plg, settings.name, counts->vertices, counts->polygons);

    messages << "Scaling and generating vertices...\n";
    write_vertices(in, counts->vertices, scaled, plg);
    messages << "Processing polygon data...\n";
    return write_polygons(in, counts->polygons, settings, geometry_name, colours, plg, messages);
}

} // namespace

int convert_geometry(const ObjectSettings &settings, const std::string &input_name, double scale,
                     const ColourMap &colours, plg::TextWriter &plg, plg::TextWriter &messages) {
    std::string geometry_name =
        settings.geometry_file ? *settings.geometry_file : input_name + ".geom";
    auto source = plg::FileSource::open(geometry_name);
    if (!source) {
        messages << "Could not open geometry file '" << geometry_name << "'\n";
        return result::no_geometry_file;
    }
    plg::TextReader in(*source);
    try {
        return convert_open_geometry(in, settings, geometry_name, scale, colours, plg, messages);
    } catch (const MissingNumber &) {
        messages << "Unexpected end or bad number in geometry file '" << geometry_name << "'\n";
        return result::bad_geometry_data;
    } catch (const plg::CoordinateRangeError &) {
        messages << "Scaled coordinate out of range in file '" << geometry_name << "'\n";
        return result::coordinate_out_of_range;
    }
}

} // namespace marvolt
