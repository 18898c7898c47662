/*
 * Stores an object's points and polygons, then writes them out as numbered parts that each fit a
 * limit. All polygons share one index array, and each polygon record keeps only its range in it.
 * write_parts repeats one cycle until the polygons run out: take_part picks the next run of
 * polygons and gathers the vertices they name, these are sorted and renumbered from 0, and the
 * part's header, vertices and polygon lines follow. Nothing is consumed, so the held object is
 * unchanged afterwards.
 */
#include "plg/held_object.hpp"

#include <algorithm>

namespace plg {

namespace {

std::string part_name(std::string_view name, int part) {
    return std::string(name) + '_' + std::to_string(part);
}

// For the name fran, one part gives "1 object, fran_1", two give "fran_1 and fran_2", and three
// give "fran_1 to fran_3".
std::string part_names(std::string_view name, int parts) {
    if (parts == 1)
        return "1 object, " + part_name(name, 1);
    return std::to_string(parts) + " objects, " + part_name(name, 1) +
           (parts == 2 ? " and " : " to ") + part_name(name, parts);
}

} // namespace

std::string ObjectSplit::message(std::string_view name) const {
    std::string text =
        "object " + std::string(name) + ": " + std::to_string(counts.vertices) + " vertices and " +
        std::to_string(counts.polygon_lines) + " polygons are more than one PLG object holds (" +
        std::to_string(max_count) + " of each); written as " + part_names(name, parts);
    if (dropped_vertices > 0)
        text += "; " + std::to_string(dropped_vertices) +
                " vertices that no polygon names are left out";
    return text;
}

HeldObject::HeldObject(std::int64_t vertices, int part_limit) : part_limit_(part_limit) {
    if (vertices > 0)
        points_.reserve(static_cast<std::size_t>(vertices));
}

void HeldObject::add_polygon(std::uint16_t code, int vertex_count,
                             std::span<const VertexIndex> indices, IndexOrder order) {
    // The range starts at the present end of indices_, so the record has to be made before the
    // indices are appended.
    polygons_.push_back({code, 0, false, order, vertex_count, indices_.size(), indices.size()});
    indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void HeldObject::add_polygon_and_twin(std::uint16_t code, std::span<const VertexIndex> indices,
                                      IndexOrder order, std::uint16_t twin_code) {
    polygons_.push_back({code, twin_code, true, order, static_cast<int>(indices.size()),
                         indices_.size(), indices.size()});
    indices_.insert(indices_.end(), indices.begin(), indices.end());
}

// A polygon that would pass a count closes the part, unless the part is still
// empty: one polygon (and its twin) always fits a PLG object, as its vertex
// count is a 16-bit number.
std::size_t HeldObject::take_part(std::size_t first, int part, std::vector<int> &part_of,
                                  std::vector<VertexIndex> &vertices, std::int64_t &lines) const {
    std::vector<VertexIndex> added;
    std::size_t end = first;
    for (; end < polygons_.size(); ++end) {
        const Polygon &p = polygons_[end];
        added.clear();
        for (VertexIndex v : indices_of(p)) {
            int &named_by = part_of[static_cast<std::size_t>(v)];
            // Marking at once counts a vertex a single time, even when the polygon repeats it or
            // an earlier polygon of this part named it.
            if (named_by != part) {
                named_by = part;
                added.push_back(v);
            }
        }
        // The vertices of a polygon left to the next part keep this part's
        // mark, which only says that some part names them.
        if (end > first && (lines + p.lines() > part_limit_ ||
                            vertices.size() + added.size() > static_cast<std::size_t>(part_limit_)))
            break;
        lines += p.lines();
        vertices.insert(vertices.end(), added.begin(), added.end());
    }
    return end;
}

ObjectSplit HeldObject::write_parts(TextWriter &out, CodeForm form, std::string_view name,
                                    ObjectCounts counts) const {
    // Parts are numbered from 1, which leaves 0 in part_of free to mean that no part names the
    // vertex.
    ObjectSplit split{counts};
    // The last part that named each vertex, 0 for none.
    std::vector<int> part_of(points_.size(), 0);
    // Not cleared between parts: each part overwrites the entries of its own vertices before its
    // polygon lines look them up.
    std::vector<VertexIndex> number_in_part(points_.size(), 0);
    std::vector<VertexIndex> vertices, line;
    std::size_t next = 0;
    // The body runs before the test, so an object without polygons still yields one part, with 0
    // vertices and 0 lines.
    do {
        const int part = ++split.parts;
        vertices.clear();
        std::int64_t lines = 0;
        const std::size_t end = take_part(next, part, part_of, vertices, lines);
        // Sorting brings back the input order, and the position becomes the new number: vertices
        // 2, 3 and 4 are written as 0, 1 and 2.
        std::sort(vertices.begin(), vertices.end());
        for (std::size_t k = 0; k < vertices.size(); ++k)
            number_in_part[static_cast<std::size_t>(vertices[k])] = static_cast<VertexIndex>(k);

        out << part_name(name, part) << ' ' << static_cast<long long>(vertices.size()) << ' '
            << static_cast<long long>(lines) << '\n';
        for (VertexIndex v : vertices) {
            const auto &[x, y, z] = points_[static_cast<std::size_t>(v)];
            write_vertex_line(out, x, y, z);
        }
        for (std::size_t q = next; q < end; ++q) {
            const Polygon &p = polygons_[q];
            line.clear();
            for (VertexIndex v : indices_of(p))
                line.push_back(number_in_part[static_cast<std::size_t>(v)]);
            write_polygon_line(out, form, p.code, p.vertex_count, line, p.order);
            // The twin reuses the renumbered indices; only its code and the order passed on
            // differ.
            if (p.twin)
                write_polygon_line(out, form, p.twin_code, p.vertex_count, line, opposite(p.order));
        }
        next = end;
    } while (next < polygons_.size());
    split.dropped_vertices = std::count(part_of.begin(), part_of.end(), 0);
    return split;
}

} // namespace plg
