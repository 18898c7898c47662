// The shape of one polygon: its outline, normal, flatness and convexity, and
// the triangles that fill it. Coordinates are 32-bit integers, so their
// differences need 33 bits and the products of two differences 66: the tests
// that decide (is there an area, which way does a corner turn, does a point
// lie in a triangle) are exact in 128-bit integers; only distances are real.
#pragma once

#include "plg/plg_object.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plg {

using Wide = __int128;

// A corner of a polygon's outline: the vertex and its number in the object.
struct Corner {
    Vertex at;
    std::int64_t vertex = 0;
};

// The outline of a polygon whose indices all name vertices: its corners in
// order, each run of corners at the same place kept once (the last corner
// too, when it is where the first one is).
std::vector<Corner> outline_of(const Object &object, const Polygon &polygon);

// How many different places the corners stand at.
std::size_t distinct_places(std::span<const Corner> corners);

// True when the places of a polygon's `count` corners (`place_of(i)` the
// place of corner i, or a number that stands for it, compared with ==) are
// three different ones or more: a polygon at fewer cannot be drawn. Most
// polygons show three within their first corners, so the look ends there.
template <class PlaceOf> bool has_three_places(std::size_t count, PlaceOf place_of) {
    std::size_t i = 1;
    while (i < count && place_of(i) == place_of(0))
        ++i;
    if (i >= count)
        return false;
    const auto &second = place_of(i);
    for (; i < count; ++i)
        if (!(place_of(i) == place_of(0)) && !(place_of(i) == second))
            return true;
    return false;
}

// The normal of Newell's method, exact: twice the area of the outline
// projected on each axis plane. It points to the side from which the corners
// go round counter-clockwise in a right-handed frame; it is zero when the
// outline has no area.
struct WideVector {
    Wide x = 0, y = 0, z = 0;
    bool is_zero() const { return x == 0 && y == 0 && z == 0; }
};
WideVector newell_normal(std::span<const Corner> corners);

// The axis (0 x, 1 y, 2 z) along which the normal is longest: dropping it
// projects the polygon on the plane where it keeps the most of its area.
int dominant_axis(const WideVector &normal);

// The farthest a corner lies from the plane through the corners' centre with
// the given (non-zero) normal, and which corner that is.
struct Flatness {
    double distance = 0;
    std::size_t corner = 0;
};
Flatness flatness_of(std::span<const Corner> corners, const WideVector &normal);

// How far a corner may lie from the plane of a flat polygon: 2 units for the
// rounding of real coordinates to integers (which moves a vertex by up to one
// unit along each axis), plus 1% of the polygon's size (the longest side of
// its bounding box) for the rounding of its plane.
double flatness_tolerance(std::span<const Corner> corners);

// A point of a polygon projected on an axis plane.
struct Point2 {
    std::int64_t u = 0, v = 0;
};
std::vector<Point2> projected(std::span<const Corner> corners, int dropped_axis);

// True when the projected outline goes round once and no corner points
// inward by more than `tolerance` (its distance from the line through its two
// neighbours), so that the dents integer rounding makes do not count.
bool is_convex(std::span<const Point2> outline, double tolerance);

// Triangles that fill a projected outline of three corners or more, convex
// or not, as triples of positions in the outline (ear clipping). A simple
// outline is filled exactly; one that crosses itself is filled as well as its
// ears allow, and the work stays quadratic in the number of corners.
using Triangle = std::array<std::uint32_t, 3>;
void triangulate(std::span<const Point2> outline, std::vector<Triangle> &triangles);

} // namespace plg
