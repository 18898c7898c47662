#include "plg/object_lines.hpp"

#include <charconv>

namespace plg {

namespace {

// A blank and a number of a polygon line, its vertex count or an index: at
// most 12 characters.
constexpr std::size_t number_room = 12;
char *put_number(char *at, std::int32_t number) {
    *at++ = ' ';
    return std::to_chars(at, at + number_room - 1, number).ptr;
}

// The indices, in the given order; the line as a whole when it fits the
// writer's room, which it does but for polygons of hundreds of vertices.
void write_indices(TextWriter &out, std::span<const VertexIndex> indices, IndexOrder order) {
    const bool whole = indices.size() * number_room <= TextWriter::max_room;
    char *at = whole ? out.room(indices.size() * number_room) : nullptr;
    auto put = [&](VertexIndex index) {
        if (whole) {
            at = put_number(at, index);
        } else {
            char *room = out.room(number_room);
            out.commit(put_number(room, index));
        }
    };
    if (order == IndexOrder::as_listed)
        for (VertexIndex index : indices)
            put(index);
    else
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            put(*it);
    if (whole)
        out.commit(at);
}

} // namespace

// The whole line is formed in the writer's buffer: three numbers of at most 11
// characters, two blanks and the line end.
void write_vertex_line(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z) {
    constexpr std::size_t longest = 3 * 11 + 2 + 2;
    char *at = out.room(longest);
    char *const limit = at + longest;
    at = std::to_chars(at, limit, x).ptr;
    *at++ = ' ';
    at = std::to_chars(at, limit, y).ptr;
    *at++ = ' ';
    at = std::to_chars(at, limit, z).ptr;
    out.commit(TextWriter::put_line_end(at));
}

void write_polygon_line(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                        std::span<const VertexIndex> indices, IndexOrder order) {
    char *at = out.room(longest_written_code + number_room);
    out.commit(put_number(put_surface_code(at, form, code), vertex_count));
    write_indices(out, indices, order);
    out.commit(TextWriter::put_line_end(out.room(2)));
}

} // namespace plg
