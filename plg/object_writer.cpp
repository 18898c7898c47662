#include "plg/object_writer.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <string>

namespace plg {

namespace {

// A blank and a vertex count: at most 12 characters.
char *put_count(char *at, int vertex_count) {
    *at++ = ' ';
    return std::to_chars(at, at + 11, vertex_count).ptr;
}

// A blank and an index: at most 7 characters.
constexpr std::size_t index_room = 7;
char *put_index(char *at, std::int16_t index) {
    *at++ = ' ';
    return std::to_chars(at, at + 6, index).ptr;
}

// The indices, in the given order; the line as a whole when it fits the
// writer's room, which it does but for polygons of hundreds of vertices.
void write_indices(TextWriter &out, std::span<const std::int16_t> indices, IndexOrder order) {
    const bool whole = indices.size() * index_room <= TextWriter::max_room;
    char *at = whole ? out.room(indices.size() * index_room) : nullptr;
    auto put = [&](std::int16_t index) {
        if (whole) {
            at = put_index(at, index);
        } else {
            char *room = out.room(index_room);
            out.commit(put_index(room, index));
        }
    };
    if (order == IndexOrder::as_listed)
        for (std::int16_t index : indices)
            put(index);
    else
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            put(*it);
    if (whole)
        out.commit(at);
}

void write_polygon_line(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                        std::span<const std::int16_t> indices, IndexOrder order) {
    char *at = out.room(longest_written_code + 12);
    out.commit(put_count(put_surface_code(at, form, code), vertex_count));
    write_indices(out, indices, order);
    out.commit(TextWriter::put_line_end(out.room(2)));
}

IndexOrder opposite(IndexOrder order) {
    return order == IndexOrder::as_listed ? IndexOrder::reversed : IndexOrder::as_listed;
}

// A NaN's sign means nothing, and is left out.
std::string shortest_text(double value) {
    if (std::isnan(value))
        return "nan";
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

void fail_vertex_out_of_range(const ObjectStyle &style, std::string_view name, std::int64_t number,
                              std::int64_t count, double x, double y, double z) {
    const Scaling &s = style.scaling;
    double value = s.scaled(x);
    std::int32_t fits;
    for (double c : {x, y, z})
        if (!s.to_int32(s.scaled(c), fits)) {
            value = s.scaled(c);
            break;
        }
    fail(style.status_out_of_range,
         style.message_lead +
             ("vertex " + std::to_string(number) + " of " + std::to_string(count) + " in object " +
              (name.empty() ? "(no name)" : std::string(name)) + ": coordinate " +
              shortest_text(value) + " does not fit a 32-bit integer\n"),
         style.stream);
}

ObjectWriter::ObjectWriter(TextWriter &out, const ObjectStyle &style, std::string_view name,
                           ObjectCounts counts)
    : out_(out), style_(style), name_(name), counts_(counts),
      collapsed_(style.counts_collapsed_polygons ? static_cast<int>(counts.vertices) : 0) {
    assert(counts.fit());
    out_ << name_ << ' ' << static_cast<int>(counts_.vertices) << ' '
         << static_cast<int>(counts_.polygon_lines) << '\n';
}

// The whole line is formed in the writer's buffer: three numbers of at most 11
// characters, two blanks and the line end.
void ObjectWriter::write_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
    constexpr std::size_t longest = 3 * 11 + 2 + 2;
    char *at = out_.room(longest);
    char *const limit = at + longest;
    at = std::to_chars(at, limit, x).ptr;
    *at++ = ' ';
    at = std::to_chars(at, limit, y).ptr;
    *at++ = ' ';
    at = std::to_chars(at, limit, z).ptr;
    out_.commit(TextWriter::put_line_end(at));
    if (style_.counts_collapsed_polygons)
        collapsed_.add_vertex(x, y, z);
    ++written_.vertices;
}

void ObjectWriter::polygon(std::uint16_t code, int vertex_count,
                           std::span<const std::int16_t> indices, IndexOrder order) {
    write_polygon_line(out_, style_.code_form, code, vertex_count, indices, order);
    if (style_.counts_collapsed_polygons)
        collapsed_.add_polygon(indices);
    ++written_.polygon_lines;
}

void ObjectWriter::polygon_and_twin(std::uint16_t code, std::span<const std::int16_t> indices,
                                    IndexOrder order, std::uint16_t twin_code) {
    polygon(code, indices, order);
    polygon(twin_code, indices, opposite(order));
}

} // namespace plg
