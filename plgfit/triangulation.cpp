#include "plgfit/triangulation.hpp"

#include "plg/polygon_geometry.hpp"

namespace plgfit {

namespace {

// The triangles of one polygon, as positions in its outline.
void fill(std::span<const plg::Corner> outline, std::vector<plg::Triangle> &triangles) {
    if (outline.size() < 3)
        return;
    const std::vector<plg::Point2> flat =
        plg::projected(outline, plg::dominant_axis(plg::newell_normal(outline)));
    // A tolerance of 0: a polygon with any dent is clipped, so that no fan
    // triangle can stick out of it.
    if (outline.size() == 3 || plg::is_convex(flat, 0.0)) {
        for (std::uint32_t i = 1; i + 1 < outline.size(); ++i)
            triangles.push_back({0, i, i + 1});
        return;
    }
    plg::triangulate(flat, triangles);
}

} // namespace

Triangulation triangulate_polygons(const plg::Object &object) {
    Triangulation result;
    result.first.reserve(object.polygons.size() + 1);
    result.corners.reserve(3 * object.indices.size());
    std::vector<plg::Triangle> triangles;
    for (const plg::Polygon &polygon : object.polygons) {
        result.first.push_back(static_cast<std::uint32_t>(result.triangles()));
        const std::vector<plg::Corner> outline = plg::outline_of(object, polygon);
        triangles.clear();
        fill(outline, triangles);
        for (const plg::Triangle &triangle : triangles)
            for (std::uint32_t at : triangle)
                result.corners.push_back(static_cast<std::uint32_t>(outline[at].vertex));
    }
    result.first.push_back(static_cast<std::uint32_t>(result.triangles()));
    return result;
}

} // namespace plgfit
