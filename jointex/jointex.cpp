#include "jointex/jointex.hpp"

#include "jointex/weld.hpp"

#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_lines.hpp"
#include "plg/plg_writer.hpp"

#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace jointex {

namespace {

struct Header {
    std::string name;
    int vertex_count = 0;
    int polygon_count = 0;
};

// Without an argument the distance is 1; an argument that does not begin with
// a number gives 0, so nothing merges.
float weld_threshold_of(const plg::Arguments &args) {
    if (args.empty())
        return weld_threshold(1.0f);
    return weld_threshold(plg::real_argument<float>(args[0]).value_or(0.0f));
}

int early_end(plg::TextWriter &err, const char *phase, const plg::UsefulLineReader &lines) {
    err << "Early end-of-file: " << phase << " on line " << lines.line_number() << '\n';
    return status_early_end;
}

// The name is the first word; the counts follow as decimal numbers and keep
// their low 16 bits. What is missing reads as empty or 0.
Header read_header(std::string_view line) {
    Header header;
    plg::LineCursor cursor(line);
    plg::skip_space(cursor);
    std::size_t length = 0;
    while (cursor.peek(length) >= 0 && !plg::is_space(cursor.peek(length)))
        ++length;
    header.name = cursor.text(length);
    cursor.advance(length);
    if (length > 0) {
        header.vertex_count = plg::low16(plg::read_decimal(cursor).value_or(0));
        header.polygon_count = plg::low16(plg::read_decimal(cursor).value_or(0));
    }
    return header;
}

// Up to three reals; those not read keep the values of the previous vertex.
void read_coordinates(std::string_view line, Point &current) {
    plg::LineCursor cursor(line);
    for (float *axis : {&current.x, &current.y, &current.z}) {
        std::optional<float> value = plg::read_real<float>(cursor);
        if (!value)
            return;
        *axis = *value;
    }
}

std::int16_t read_integer_field(plg::LineCursor &cursor) {
    return plg::low16(plg::read_auto_base(cursor).value_or(0));
}

std::string shortest_text(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// Every kept vertex must make signed 32-bit integers before anything is
// written, so that a failure leaves no output that looks complete.
bool kept_vertices_fit(const Point *kept, int unique_count, plg::TextWriter &err) {
    for (int k = 0; k < unique_count; ++k) {
        for (float c : {kept[k].x, kept[k].y, kept[k].z}) {
            try {
                plg::floor_to_int32(c);
            } catch (const plg::CoordinateRangeError &) {
                err << "Coordinate " << shortest_text(c) << " of kept vertex " << k
                    << " does not fit a 32-bit integer\n";
                return false;
            }
        }
    }
    return true;
}

void write_kept_vertices(plg::TextWriter &out, const Point *kept, int unique_count) {
    for (int k = 0; k < unique_count; ++k)
        plg::write_vertex(out, plg::floor_to_int32(kept[k].x), plg::floor_to_int32(kept[k].y),
                          plg::floor_to_int32(kept[k].z));
}

template <class T> std::unique_ptr<T[]> zero_filled(int count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count)]());
}

class PolygonCopier {
  public:
    PolygonCopier(const std::int16_t *index_map, int vertex_count, plg::Streams streams)
        : index_map_(index_map), vertex_count_(vertex_count), streams_(streams) {}

    // Writes one polygon line with its indices mapped to kept vertices. The
    // line is written only once all its indices are known to be in range.
    int copy(std::string_view line, std::int64_t line_number) {
        plg::LineCursor cursor(line);
        const auto code = static_cast<std::uint16_t>(read_integer_field(cursor));
        const int count = read_integer_field(cursor);
        indices_.clear();
        for (int k = 0; k < count; ++k) {
            const int index = read_integer_field(cursor);
            if (index < 0 || index >= vertex_count_) {
                streams_.err << "Vertex index " << index << " out of range on line " << line_number
                             << '\n';
                return status_index_out_of_range;
            }
            indices_.push_back(index_map_[index]);
        }
        plg::write_polygon_start_hex(streams_.out, code, count);
        for (int kept : indices_)
            plg::write_index(streams_.out, kept);
        streams_.out << '\n';
        return 0;
    }

  private:
    const std::int16_t *index_map_;
    int vertex_count_;
    plg::Streams streams_;
    std::vector<int> indices_;
};

} // namespace

} // namespace jointex

int run_jointex(const plg::Arguments &args, plg::Streams streams) {
    using namespace jointex;
    const float threshold = weld_threshold_of(args);
    plg::UsefulLineReader lines(streams.in);
    std::string_view line;

    if (!lines.next(line))
        return early_end(streams.err, "reading header", lines);
    const Header header = read_header(line);
    const int n = header.vertex_count;
    std::unique_ptr<Point[]> kept = n > 0 ? zero_filled<Point>(n) : nullptr;
    if (!kept) {
        streams.err << "Could not allocate memory for " << n << " vertices!\n";
        return status_no_vertex_table;
    }
    std::unique_ptr<std::int16_t[]> index_map = zero_filled<std::int16_t>(n);
    if (!index_map) {
        streams.err << "Could not allocate memory for " << n << " mappings!\n";
        return status_no_index_map;
    }

    VertexWelder welder(kept.get(), static_cast<std::size_t>(n), threshold);
    Point current{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        if (!lines.next(line))
            return early_end(streams.err, "reading vertices", lines);
        read_coordinates(line, current);
        index_map[i] = static_cast<std::int16_t>(welder.weld(current));
    }

    const int unique_count = welder.unique_count();
    if (!kept_vertices_fit(kept.get(), unique_count, streams.err))
        return status_coordinate_out_of_range;
    plg::write_header(streams.out, header.name, unique_count, header.polygon_count);
    write_kept_vertices(streams.out, kept.get(), unique_count);

    PolygonCopier copier(index_map.get(), n, streams);
    for (int p = 0; p < header.polygon_count; ++p) {
        if (!lines.next(line))
            return early_end(streams.err, "reading polys", lines);
        if (int status = copier.copy(line, lines.line_number()); status != 0)
            return status;
    }
    return 0;
}
