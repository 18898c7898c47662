#include "wickam/wickam.hpp"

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
constexpr std::int64_t max_count = 32767;
// Twice this many polygon lines would not fit the header's 16-bit count.
constexpr std::int64_t max_double_sided_polygons = max_count / 2;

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

// Options come first: each argument that begins with "-" until the first one
// that does not. Then an optional scale and an optional object name.
Settings read_command_line(const plg::Arguments &args, plg::TextWriter &err) {
    Settings settings;
    std::size_t next = 0;
    for (; next < args.size() && args[next].starts_with('-'); ++next) {
        const std::string &option = args[next];
        if (option.size() > 1 && option[1] == 'd')
            settings.double_sided = true;
        else
            err << "Ignoring unknown option '" << option << "'\n";
    }
    if (next < args.size())
        settings.scale = plg::real_argument<float>(args[next++]).value_or(0.0f);
    if (next < args.size())
        settings.name = args[next];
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
bool count_fits(std::int64_t count, const char *what, plg::TextWriter &err) {
    if (count >= 0 && count <= max_count)
        return true;
    err << "wickam: the " << what << " count " << static_cast<long long>(count)
        << " is outside 0 to " << static_cast<long long>(max_count) << '\n';
    return false;
}

bool header_is_usable(const ByuHeader &header, const Settings &settings, plg::TextWriter &err) {
    if (!count_fits(header.parts, "part", err) || !count_fits(header.vertices, "vertex", err) ||
        !count_fits(header.polygons, "polygon", err))
        return false;
    if (settings.double_sided && header.polygons > max_double_sided_polygons) {
        err << "wickam: " << static_cast<long long>(header.polygons)
            << " polygons are too many to write double-sided (at most "
            << static_cast<long long>(max_double_sided_polygons) << ")\n";
        return false;
    }
    return true;
}

void skip_part_records(ByuInput &in, std::int64_t parts) {
    for (std::int64_t part = 1; part <= parts; ++part) {
        in.integer({"part record", part});
        in.integer({"part record", part});
    }
}

// A vertex with a scaled coordinate that is not finite or does not fit 32 bits.
struct VertexOutOfRange {
    std::int64_t vertex;
};

void convert_vertices(ByuInput &in, std::int64_t vertices, float scale, plg::TextWriter &out) {
    for (std::int64_t vertex = 1; vertex <= vertices; ++vertex) {
        float x = in.real({"vertex", vertex});
        float y = in.real({"vertex", vertex});
        float z = in.real({"vertex", vertex});
        try {
            plg::write_vertex(out, plg::scale_down(x, scale), plg::scale_down(y, scale),
                              plg::scale_down(z, scale));
        } catch (const plg::CoordinateRangeError &) {
            throw VertexOutOfRange{vertex};
        }
    }
}

using PolygonEntries = std::array<std::int16_t, max_polygon_vertices>;

// Reads one polygon's vertex numbers into `entries` (their absolute values,
// 1-based, as 16-bit numbers) and returns how many there are. A negative
// number ends the polygon; so does a full table, and the next number then
// begins the next polygon.
std::size_t read_polygon(ByuInput &in, std::int64_t polygon, PolygonEntries &entries) {
    std::size_t count = 0;
    while (count < entries.size()) {
        std::int64_t number = in.integer({"polygon", polygon});
        std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number)
                                             : static_cast<std::uint64_t>(number);
        entries[count++] = plg::low16(magnitude);
        if (number < 0)
            break;
    }
    return count;
}

// The colours 1 to 15 in turn, one for each polygon line written.
std::uint16_t cycling_colour(std::uint64_t lines_written) {
    return static_cast<std::uint16_t>(lines_written % 15 + 1);
}

// PLG counts vertices from 0, Movie.BYU from 1; the index keeps PLG's 16 bits.
int plg_index(std::int16_t vertex_number) {
    return plg::low16(static_cast<std::int64_t>(vertex_number) - 1);
}

void write_polygon_line(plg::TextWriter &out, std::uint16_t code,
                        std::span<const std::int16_t> entries, bool reversed) {
    plg::write_polygon_start_decimal(out, code, static_cast<int>(entries.size()));
    if (reversed) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            plg::write_index(out, plg_index(*it));
    } else {
        for (std::int16_t entry : entries)
            plg::write_index(out, plg_index(entry));
    }
    out << '\n';
}

// Movie.BYU lists a polygon's vertices the other way round from PLG, so the
// front line reverses them and the back line of a double-sided polygon keeps
// the input order.
void convert_polygons(ByuInput &in, std::int64_t polygons, bool double_sided,
                      plg::TextWriter &out) {
    PolygonEntries entries{};
    std::uint64_t lines_written = 0;
    for (std::int64_t polygon = 1; polygon <= polygons; ++polygon) {
        std::span<const std::int16_t> read(entries.data(), read_polygon(in, polygon, entries));
        write_polygon_line(out, cycling_colour(lines_written++), read, true);
        if (double_sided)
            write_polygon_line(out, cycling_colour(lines_written++), read, false);
    }
}

int convert_byu_object(const Settings &settings, ByuInput &in, plg::Streams streams) {
    ByuHeader header = read_byu_header(in);
    if (!header_is_usable(header, settings, streams.err))
        return status_bad_input;
    std::int64_t polygon_lines = settings.double_sided ? 2 * header.polygons : header.polygons;
    plg::write_header(streams.out, settings.name, static_cast<int>(header.vertices),
                      static_cast<int>(polygon_lines));
    skip_part_records(in, header.parts);
    convert_vertices(in, header.vertices, settings.scale, streams.out);
    convert_polygons(in, header.polygons, settings.double_sided, streams.out);
    return 0;
}

} // namespace

} // namespace wickam

int run_wickam(const plg::Arguments &args, plg::Streams streams) {
    using namespace wickam;
    Settings settings = read_command_line(args, streams.err);
    ByuInput in(streams.in);
    try {
        return convert_byu_object(settings, in, streams);
    } catch (const InputEnded &) {
        streams.out << "Early EOF!\n";
        return status_early_end;
    } catch (const NotANumber &failure) {
        streams.err << "wickam: not a number in " << failure.place.what << ' '
                    << failure.place.number << '\n';
        return status_bad_input;
    } catch (const VertexOutOfRange &failure) {
        streams.err << "wickam: vertex " << static_cast<long long>(failure.vertex)
                    << " is out of range once scaled (not a 32-bit integer)\n";
        return status_coordinate_range;
    }
}
