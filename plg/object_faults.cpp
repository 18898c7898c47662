/*
 * Compares the counts an object announces with the lines and indices read for it, and words a
 * mismatch as one sentence. The count checks return nothing when the numbers agree. index_fault
 * tests nothing and words a fault for whatever index it gets, so its caller must first have found
 * that names_a_vertex_of is false.
 */
#include "plg/object_faults.hpp"

#include "plg/counted.hpp"

namespace plg {

namespace {

std::string polygon_name(std::size_t polygon) { return "polygon " + std::to_string(polygon); }

// "the header announces 8 vertices; 7 vertex lines follow"
std::optional<std::string> count_fault(std::int64_t announced_count, std::int64_t line_count,
                                       const char *one, const char *many, const char *lines_one,
                                       const char *lines_many) {
    const auto announced = static_cast<std::size_t>(announced_count);
    const auto found = static_cast<std::size_t>(line_count);
    if (found == announced)
        return std::nullopt;
    return "the header announces " + counted(announced, one, many) + "; " +
           counted(found, lines_one, lines_many);
}

} // namespace

std::optional<std::string> vertex_count_fault(const Object &object) {
    // The last two forms carry their verb, so that one line found gives "1 vertex line follows"
    // and seven give "7 vertex lines follow".
    return count_fault(object.announced_vertices, object.vertex_line_count, "vertex", "vertices",
                       "vertex line follows", "vertex lines follow");
}

std::optional<std::string> polygon_count_fault(const Object &object) {
    return count_fault(object.announced_polygons, object.polygon_line_count, "polygon", "polygons",
                       "polygon line follows", "polygon lines follow");
}

std::optional<std::string> index_count_fault(const Object &object, std::size_t polygon) {
    // The position must lie within object.polygons; it is not checked here.
    const Polygon &p = object.polygons[polygon];
    const auto announced = static_cast<std::size_t>(p.announced_count);
    // Too many indices on the line are a fault just as too few are.
    if (p.line_index_count == announced)
        return std::nullopt;
    return polygon_name(polygon) + " announces " + counted(announced, "vertex", "vertices") +
           "; its line holds " + counted(p.line_index_count, "index", "indices");
}

std::string index_fault(const Object &object, std::size_t polygon, std::int64_t index) {
    return polygon_name(polygon) + ": index " + std::to_string(index) +
           " names no vertex (the object has " +
           counted(object.vertices.size(), "vertex", "vertices") + ")";
}

} // namespace plg
