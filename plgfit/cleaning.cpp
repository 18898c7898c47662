#include "plgfit/cleaning.hpp"

#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <cstdint>

namespace plgfit {

namespace {

bool is_degenerate(const plg::Object &object, const plg::Polygon &polygon) {
    if (polygon.index_count < 3)
        return true;
    return plg::distinct_places(plg::outline_of(object, polygon)) < 3;
}

} // namespace

void add_polygon(plg::Object &object, std::uint16_t code, std::span<const std::int64_t> indices) {
    plg::Polygon polygon;
    polygon.code = code;
    polygon.announced_count = static_cast<int>(indices.size());
    polygon.first_index = object.indices.size();
    polygon.index_count = indices.size();
    object.indices.insert(object.indices.end(), indices.begin(), indices.end());
    object.polygons.push_back(polygon);
}

Cleaned turned_and_cleaned(const plg::Object &object, const std::vector<bool> &reversed) {
    Cleaned cleaned;
    plg::Object &out = cleaned.object;
    out.name = object.name;
    out.vertices = object.vertices;
    out.polygons.reserve(object.polygons.size());
    out.indices.reserve(object.indices.size());
    for (std::size_t p = 0; p < object.polygons.size(); ++p) {
        const plg::Polygon &polygon = object.polygons[p];
        if (is_degenerate(object, polygon)) {
            ++cleaned.dropped;
            continue;
        }
        add_polygon(out, polygon.code, object.indices_of(polygon));
        if (!reversed.empty() && reversed[p]) {
            std::reverse(out.indices.end() - static_cast<std::ptrdiff_t>(polygon.index_count),
                         out.indices.end());
            ++cleaned.turned;
        }
    }
    drop_unused_vertices(out);
    return cleaned;
}

void drop_unused_vertices(plg::Object &object) {
    constexpr std::int64_t unused = -1;
    std::vector<std::int64_t> number(object.vertices.size(), unused);
    for (std::int64_t index : object.indices)
        number[static_cast<std::size_t>(index)] = 0;
    std::size_t kept = 0;
    for (std::size_t v = 0; v < object.vertices.size(); ++v) {
        if (number[v] == unused)
            continue;
        number[v] = static_cast<std::int64_t>(kept);
        object.vertices[kept++] = object.vertices[v];
    }
    object.vertices.resize(kept);
    for (std::int64_t &index : object.indices)
        index = number[static_cast<std::size_t>(index)];
}

} // namespace plgfit
