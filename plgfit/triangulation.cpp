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

// Three corners at three different places: the polygon is its own triangle.
bool is_plain_triangle(const plg::Object &object, const plg::Polygon &polygon) {
    if (polygon.index_count != 3)
        return false;
    const std::span<const std::int64_t> i = object.indices_of(polygon);
    const plg::Vertex &a = object.vertices[static_cast<std::size_t>(i[0])],
                      &b = object.vertices[static_cast<std::size_t>(i[1])],
                      &c = object.vertices[static_cast<std::size_t>(i[2])];
    return !(a == b) && !(b == c) && !(c == a);
}

} // namespace

Triangulation triangulate_polygons(const plg::Object &object) {
    Triangulation result;
    result.first.reserve(object.polygons.size() + 1);
    std::size_t triangles_at_most = 0;
    for (const plg::Polygon &polygon : object.polygons)
        triangles_at_most += polygon.index_count - 2; // every polygon has three or more
    result.corners.reserve(3 * triangles_at_most);
    std::vector<plg::Triangle> triangles;
    for (const plg::Polygon &polygon : object.polygons) {
        result.first.push_back(static_cast<std::uint32_t>(result.triangles()));
        if (is_plain_triangle(object, polygon)) {
            for (std::int64_t index : object.indices_of(polygon))
                result.corners.push_back(static_cast<std::uint32_t>(index));
            continue;
        }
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
