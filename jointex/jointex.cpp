#include "jointex/jointex.hpp"

#include "jointex/weld.hpp"

#include "plg/command_line.hpp"
#include "plg/numbers.hpp"
#include "plg/object_names.hpp"
#include "plg/object_writer.hpp"
#include "plg/plg_lines.hpp"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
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

constexpr plg::FilterUsage usage{
    "jointex", "a PLG object", "jointex [distance] < in.plg > out.plg",
    "Welds every PLG object on standard input, each on its own, and writes it to\n"
    "standard output: every vertex closer than the distance (default 1) to a vertex\n"
    "kept before it in its object becomes that vertex, and the polygons are\n"
    "renumbered. Messages go to standard error. See jointex(1).\n"};

// Without an argument the distance is 1.
float weld_threshold_of(const plg::Arguments &args, plg::TextWriter &err) {
    if (args.empty())
        return weld_threshold(1.0f);
    const float distance = plg::number_argument<float>(args[0], "distance", usage.usage_line());
    plg::warn_of_extra_arguments(std::span(args).subspan(1), usage.tool, err);
    return weld_threshold(distance);
}

// jointex's messages stand on standard error without the tool's name.
[[noreturn]] void fail(int status, const std::string &message) {
    plg::fail(status, message + '\n', plg::RunFailure::error);
}

// The welded object's integer coordinates are its kept ones rounded down.
constexpr plg::ObjectStyle welded_style{.code_form = plg::CodeForm::hexadecimal,
                                        .scaling = {},
                                        .status_out_of_range = status_coordinate_out_of_range,
                                        .stream = plg::RunFailure::named_error,
                                        .message_lead = "",
                                        .counts_collapsed_polygons = false};

// The next useful line of a phase; its absence ends the run.
std::string_view need_line(plg::UsefulLineReader &lines, const char *phase) {
    std::string_view line;
    if (!lines.next(line))
        fail(status_early_end, "Early end-of-file: " + std::string(phase) + " on line " +
                                   std::to_string(lines.line_number()));
    return line;
}

// The name is the first word; the counts follow as decimal numbers and keep
// their low 16 bits. Empty when the line does not give all three, or gives a
// negative polygon count, which no header can announce.
std::optional<Header> header_of(std::string_view line) {
    plg::LineCursor cursor(line);
    Header header;
    header.name = plg::read_word(cursor);
    const auto vertices = plg::read_integer(cursor);
    const auto polygons = vertices ? plg::read_integer(cursor) : std::nullopt;
    if (header.name.empty() || !polygons)
        return std::nullopt;
    header.vertex_count = plg::low16(*vertices);
    header.polygon_count = plg::low16(*polygons);
    if (header.polygon_count < 0)
        return std::nullopt;
    return header;
}

Header read_header(plg::UsefulLineReader &lines) {
    const std::optional<Header> header = header_of(need_line(lines, "reading header"));
    if (!header)
        fail(status_bad_header, "The header on line " + std::to_string(lines.line_number()) +
                                    " does not give a name and two counts");
    return *header;
}

// The header of a line that holds a header and nothing else, whose name is
// no number, as the first word of a polygon or vertex line is: "3cube 8 6" is
// a header, "1.5 2 3" is not. Empty for any other line.
std::optional<Header> header_alone(std::string_view line) {
    plg::LineCursor words(line);
    if (plg::is_number_word(plg::read_word(words)))
        return std::nullopt;
    for (int field = 1; field < 3; ++field)
        plg::read_word(words);
    if (!plg::read_word(words).empty())
        return std::nullopt;
    return header_of(line);
}

bool holds_only_blanks(std::string_view line) {
    plg::LineCursor cursor(line);
    plg::skip_space(cursor);
    return cursor.peek() < 0;
}

// The header of the next object, after comment and blank lines. Empty at the
// end of the input, and where a line that is no header ends it, with a
// warning naming that line: what follows it is not read.
std::optional<Header> next_header(plg::UsefulLineReader &lines, plg::TextWriter &err) {
    std::string_view line;
    while (lines.next(line))
        if (!holds_only_blanks(line)) {
            if (std::optional<Header> header = header_alone(line))
                return header;
            err << usage.tool << ": warning: line " << static_cast<long long>(lines.line_number())
                << " is not the header of an object (a name and two counts); the input ends "
                   "there\n";
            return std::nullopt;
        }
    return std::nullopt;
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

// Every kept vertex must make signed 32-bit integers before anything is
// written, so that a failure leaves no output that looks complete.
void require_kept_vertices_fit(const std::string &name, const Point *kept, int unique_count) {
    for (int k = 0; k < unique_count; ++k)
        if (!plg::vertex_fits(welded_style.scaling, kept[k].x, kept[k].y, kept[k].z))
            plg::fail_vertex_out_of_range(welded_style, name, k + 1, unique_count, kept[k].x,
                                          kept[k].y, kept[k].z);
}

template <class T> std::unique_ptr<T[]> zero_filled(int count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count)]());
}

class PolygonCopier {
  public:
    PolygonCopier(const plg::VertexIndex *index_map, int vertex_count, plg::ObjectWriter &object)
        : index_map_(index_map), vertex_count_(vertex_count), object_(object) {}

    // Writes one polygon line with its indices mapped to kept vertices. The
    // line is written only once all its indices are known to be in range.
    void copy(std::string_view line, std::int64_t line_number) {
        plg::LineCursor cursor(line);
        const auto code = static_cast<std::uint16_t>(plg::read_integer_field(cursor));
        const int count = plg::read_integer_field(cursor);
        indices_.clear();
        for (int k = 0; k < count; ++k) {
            const int index = plg::read_integer_field(cursor);
            if (!plg::names_a_vertex(index, vertex_count_))
                fail(status_index_out_of_range, "Vertex index " + std::to_string(index) +
                                                    " out of range on line " +
                                                    std::to_string(line_number));
            indices_.push_back(index_map_[index]);
        }
        object_.polygon(code, count, indices_);
    }

  private:
    const plg::VertexIndex *index_map_;
    int vertex_count_;
    plg::ObjectWriter &object_;
    std::vector<plg::VertexIndex> indices_;
};

// The two tables, taken once for the vertex count of the header: the kept
// vertices and the map from input vertices to kept ones.
// An object of no vertices needs none.
struct Tables {
    std::unique_ptr<Point[]> kept;
    std::unique_ptr<plg::VertexIndex[]> index_map;
};
Tables allocate_tables(int vertex_count) {
    Tables tables;
    if (vertex_count >= 0)
        tables.kept = zero_filled<Point>(vertex_count);
    if (!tables.kept)
        fail(status_no_vertex_table,
             "Could not allocate memory for " + std::to_string(vertex_count) + " vertices!");
    tables.index_map = zero_filled<plg::VertexIndex>(vertex_count);
    if (!tables.index_map)
        fail(status_no_index_map,
             "Could not allocate memory for " + std::to_string(vertex_count) + " mappings!");
    return tables;
}

// Welds one object and writes it. The tables live as long as the object, so
// that memory follows the largest object, not the input.
void weld_object(const Header &header, float threshold, plg::UsefulLineReader &lines,
                 plg::TextWriter &out) {
    const int n = header.vertex_count;
    const Tables tables = allocate_tables(n);
    const std::span<plg::VertexIndex> index_map(tables.index_map.get(),
                                                static_cast<std::size_t>(n));

    VertexWelder welder(tables.kept.get(), index_map.size(), threshold);
    Point current{0.0f, 0.0f, 0.0f};
    for (plg::VertexIndex &mapped : index_map) {
        read_coordinates(need_line(lines, "reading vertices"), current);
        mapped = welder.weld(current);
    }

    const int unique_count = welder.unique_count();
    require_kept_vertices_fit(header.name, tables.kept.get(), unique_count);
    plg::ObjectWriter object(out, welded_style, header.name,
                             plg::ObjectCounts{unique_count, header.polygon_count});
    for (const Point &kept : std::span(tables.kept.get(), static_cast<std::size_t>(unique_count)))
        object.vertex(kept.x, kept.y, kept.z);

    PolygonCopier copier(index_map.data(), n, object);
    for (int p = 0; p < header.polygon_count; ++p) {
        const std::string_view line = need_line(lines, "reading polys");
        copier.copy(line, lines.line_number());
    }
}

} // namespace

void run_jointex(const plg::Arguments &args, plg::Streams streams) {
    if (plg::answered_filter_help(args, usage, streams.out))
        return;
    const float threshold = weld_threshold_of(args, streams.err);
    plg::begin_filter(streams, usage);
    plg::UsefulLineReader lines(streams.in);
    // Each object goes out as soon as it is welded, for the next tool of a pipe.
    for (std::optional<Header> header = read_header(lines); header;
         header = next_header(lines, streams.err)) {
        weld_object(*header, threshold, lines, streams.out);
        streams.out.flush();
    }
}

} // namespace jointex
