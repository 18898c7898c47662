#include "plg/object_faults.hpp"

namespace plg {

namespace {

std::string counted(std::size_t n, const char *singular, const char *plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string polygon_name(std::size_t polygon) { return "polygon " + std::to_string(polygon); }

} // namespace

std::optional<std::string> vertex_count_fault(const Object &object) {
    const std::size_t announced = static_cast<std::size_t>(object.announced_vertices);
    if (object.vertices.size() == announced)
        return std::nullopt;
    return "the header announces " + counted(announced, "vertex", "vertices") + "; " +
           counted(object.vertices.size(), "vertex line follows", "vertex lines follow");
}

std::optional<std::string> polygon_count_fault(const Object &object) {
    const std::size_t announced = static_cast<std::size_t>(object.announced_polygons);
    if (object.polygons.size() == announced)
        return std::nullopt;
    return "the header announces " + counted(announced, "polygon", "polygons") + "; " +
           counted(object.polygons.size(), "polygon line follows", "polygon lines follow");
}

std::optional<std::string> index_count_fault(const Object &object, std::size_t polygon) {
    const Polygon &p = object.polygons[polygon];
    const std::size_t announced = static_cast<std::size_t>(p.announced_count);
    if (p.index_count == announced)
        return std::nullopt;
    return polygon_name(polygon) + " announces " + counted(announced, "vertex", "vertices") +
           "; its line holds " + counted(p.index_count, "index", "indices");
}

std::string index_fault(const Object &object, std::size_t polygon, std::int64_t index) {
    return polygon_name(polygon) + ": index " + std::to_string(index) +
           " names no vertex (the object has " +
           counted(object.vertices.size(), "vertex", "vertices") + ")";
}

} // namespace plg
