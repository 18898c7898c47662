#include "plg/plg_writer.hpp"

#include <charconv>

namespace plg {

void write_header(TextWriter &out, std::string_view name, int vertices, int polygons) {
    out << name << ' ' << vertices << ' ' << polygons << '\n';
}

// The whole line is formed in the writer's buffer: three numbers of at most 11
// characters, two blanks and the line end.
void write_vertex(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z) {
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

void write_code_decimal(TextWriter &out, std::uint16_t code) {
    char *at = out.room(6);
    out.commit(std::to_chars(at, at + 6, static_cast<std::int16_t>(code)).ptr);
}

namespace {

char *put_code_hex(char *at, std::uint16_t code) {
    static constexpr char digits[] = "0123456789ABCDEF";
    *at++ = '0';
    *at++ = 'x';
    for (int shift = 12; shift >= 0; shift -= 4)
        *at++ = digits[(code >> shift) & 15];
    return at;
}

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

} // namespace

void write_code_hex(TextWriter &out, std::uint16_t code) {
    char *at = out.room(6);
    out.commit(put_code_hex(at, code));
}

void write_polygon(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                   std::span<const std::int16_t> indices, IndexOrder order) {
    char *at = out.room(6 + 12);
    at = form == CodeForm::decimal ? std::to_chars(at, at + 6, static_cast<std::int16_t>(code)).ptr
                                   : put_code_hex(at, code);
    out.commit(put_count(at, vertex_count));
    write_indices(out, indices, order);
    out.commit(TextWriter::put_line_end(out.room(2)));
}

} // namespace plg
