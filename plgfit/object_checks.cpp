#include "plgfit/object_checks.hpp"

#include <cstddef>

namespace plgfit {

namespace {

std::string counted(std::size_t n, const char *singular, const char *plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::optional<Fault> count_fault(const plg::Object &object) {
    const std::size_t vertices = object.vertices.size(), polygons = object.polygons.size();
    if (vertices != std::size_t(object.announced_vertices))
        return Fault{object.header_line,
                     "the header announces " +
                         counted(std::size_t(object.announced_vertices), "vertex", "vertices") +
                         "; " + counted(vertices, "vertex line follows", "vertex lines follow")};
    if (polygons != std::size_t(object.announced_polygons))
        return Fault{object.header_line,
                     "the header announces " +
                         counted(std::size_t(object.announced_polygons), "polygon", "polygons") +
                         "; " + counted(polygons, "polygon line follows", "polygon lines follow")};
    return std::nullopt;
}

std::optional<Fault> polygon_fault(const plg::Object &object, std::size_t number) {
    const plg::Polygon &polygon = object.polygons[number];
    const std::string name = "polygon " + std::to_string(number);
    if (polygon.index_count != std::size_t(polygon.announced_count))
        return Fault{polygon.line,
                     name + " announces " +
                         counted(std::size_t(polygon.announced_count), "vertex", "vertices") +
                         "; its line holds " + counted(polygon.index_count, "index", "indices")};
    for (std::int64_t index : object.indices_of(polygon))
        if (index < 0 || std::size_t(index) >= object.vertices.size())
            return Fault{polygon.line, name + ": index " + std::to_string(index) +
                                           " names no vertex (the object has " +
                                           counted(object.vertices.size(), "vertex", "vertices") +
                                           ")"};
    return std::nullopt;
}

} // namespace

std::optional<Fault> first_fault(const plg::Object &object) {
    if (std::optional<Fault> fault = count_fault(object))
        return fault;
    for (std::size_t p = 0; p < object.polygons.size(); ++p)
        if (std::optional<Fault> fault = polygon_fault(object, p))
            return fault;
    return std::nullopt;
}

} // namespace plgfit
