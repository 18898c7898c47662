/*
 * Decides which polygons can be filled, and gathers the vertices to draw as squares. marked_points
 * asks can_be_filled, which asks filled_outline, so one test settles the matter for all three.
 */
#include "plgview/marks.hpp"

#include "plg/object_faults.hpp"

#include <algorithm>

namespace plgview {

std::optional<FilledOutline> filled_outline(const plg::Object &object,
                                            const plg::Polygon &polygon) {
    const auto indices = object.indices_of(polygon);
    // Checked first, so that plg::outline_of is reached only when every index names a vertex. An
    // empty list passes all_of.
    if (!std::all_of(indices.begin(), indices.end(),
                     [&](std::int64_t i) { return plg::names_a_vertex_of(object, i); }))
        return std::nullopt;
    FilledOutline outline{plg::outline_of(object, polygon), {}};
    outline.normal = plg::newell_normal(outline.corners);
    // Three corners on one line, such as x = 0, 1, 2 on an axis, give a zero normal.
    if (outline.corners.size() < 3 || outline.normal.is_zero())
        return std::nullopt;
    return outline;
}

bool can_be_filled(const plg::Object &object, const plg::Polygon &polygon) {
    return filled_outline(object, polygon).has_value();
}

std::vector<std::size_t> marked_points(const plg::Object &object, const Marks &marks) {
    std::vector<std::size_t> points;
    for (std::size_t v : marks.vertices)
        if (v < object.vertices.size())
            points.push_back(v);
    for (std::size_t p : marks.polygons) {
        if (p >= object.polygons.size() || can_be_filled(object, object.polygons[p]))
            continue;
        for (std::int64_t index : object.indices_of(object.polygons[p]))
            if (plg::names_a_vertex_of(object, index))
                points.push_back(static_cast<std::size_t>(index));
    }
    // unique drops only neighbours that are equal, so it needs the sort: 5, 2, 5 becomes 2, 5.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

} // namespace plgview
