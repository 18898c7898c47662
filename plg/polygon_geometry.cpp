/*
 * Takes a polygon from its vertex indices to triangles. The corners from outline_of feed
 * newell_normal, the normal picks the axis to drop through dominant_axis, and the flat points from
 * projected go to is_convex and triangulate. Signs and areas are worked out in wide integers, so
 * the choice of side is exact; doubles serve for distances and angles. No state is kept between
 * calls.
 */
#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace plg {

namespace {

std::int64_t axis_of(const Vertex &v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

int sign_of(Wide value) { return (value > 0) - (value < 0); }

// The cross product of the turn at b, going from a through b to c.
Wide turn(const Point2 &a, const Point2 &b, const Point2 &c) {
    // Positive for a counter-clockwise turn: (0,0), (1,0), (1,1) gives 1*1 - 0*0 = 1. With a point
    // q as c, the sign tells on which side of the line a to b it lies, which inside_or_on relies
    // on.
    return Wide(b.u - a.u) * (c.v - b.v) - Wide(b.v - a.v) * (c.u - b.u);
}

// Twice the signed area of the outline (positive counter-clockwise).
Wide doubled_area(std::span<const Point2> outline) {
    Wide sum = 0;
    // The outline must not be empty. The sum runs over a fan from this corner: the square (0,0),
    // (2,0), (2,2), (0,2) gives 4 + 4 = 8, twice its area.
    const Point2 &origin = outline[0];
    for (std::size_t i = 1; i + 1 < outline.size(); ++i)
        sum += Wide(outline[i].u - origin.u) * (outline[i + 1].v - origin.v) -
               Wide(outline[i].v - origin.v) * (outline[i + 1].u - origin.u);
    return sum;
}

// The corners still to be clipped form a ring, linked both ways by their numbers in the outline.
// It needs three points or more and an orientation of 1 or -1. The points and the triangle list
// belong to the caller and must outlive it.
class EarClipper {
  public:
    EarClipper(std::span<const Point2> outline, int orientation, std::vector<Triangle> &triangles)
        : points_(outline), orientation_(orientation), triangles_(triangles), next_(outline.size()),
          prev_(outline.size()) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            next_[i] = static_cast<std::uint32_t>((i + 1) % n);
            prev_[i] = static_cast<std::uint32_t>((i + n - 1) % n);
        }
        // Ear clipping takes quadratic time on the outlines met in practice
        // but can take cubic time on tangled ones; past this budget the rest
        // is filled as a fan, so that no outline holds up the picture.
        const std::uint64_t corners = n;
        // The smaller bound holds: 100 corners get 80,000 steps, 1000 corners get 1,200,000 rather
        // than 8,000,000.
        budget_ = std::min<std::uint64_t>(8 * corners * corners, 1'000'000 + 200 * corners);
    }

    void clip_all() {
        std::size_t remaining = points_.size();
        std::uint32_t at = 0;
        std::size_t misses = 0;
        while (remaining > 3) {
            if (work_ > budget_)
                return fan_from(at);
            // As many misses in a row as corners remain means each of them was tried since the
            // last cut.
            if (is_ear(at) || misses >= remaining) {
                // With no ear left (an outline that crosses itself), a corner
                // is cut all the same so that the clipping always ends.
                std::uint32_t after = next_[at];
                cut(at);
                at = after;
                --remaining;
                misses = 0;
            } else {
                at = next_[at];
                ++misses;
            }
        }
        // The last three corners need no test. By cuts or by fan, n corners give n - 2 triangles.
        triangles_.push_back({prev_[at], at, next_[at]});
    }

  private:
    bool convex(std::uint32_t i) const {
        // Judged by the present neighbours, so a cut can change the answer for the corners beside
        // it. A straight corner turns by 0 and is not convex.
        return sign_of(turn(points_[prev_[i]], points_[i], points_[next_[i]])) == orientation_;
    }

    bool same_place(const Point2 &a, const Point2 &b) const { return a.u == b.u && a.v == b.v; }

    bool inside_or_on(const Point2 &q, const Point2 &a, const Point2 &b, const Point2 &c) const {
        // A turn of 0 passes, so a point on an edge counts as inside, whichever way the outline
        // goes round.
        return sign_of(turn(a, b, q)) != -orientation_ && sign_of(turn(b, c, q)) != -orientation_ &&
               sign_of(turn(c, a, q)) != -orientation_;
    }

    // A convex corner whose triangle holds no other corner that points
    // inward (only those can stand in the triangle of a simple outline).
    bool is_ear(std::uint32_t i) {
        if (!convex(i))
            return false;
        const Point2 &a = points_[prev_[i]], &b = points_[i], &c = points_[next_[i]];
        for (std::uint32_t j = next_[next_[i]]; j != prev_[i]; j = next_[j]) {
            ++work_;
            const Point2 &q = points_[j];
            // A corner at the same place as one of the triangle's own would count as on its edge
            // and block the ear, as where an outline touches itself.
            if (same_place(q, a) || same_place(q, b) || same_place(q, c) || convex(j))
                continue;
            if (inside_or_on(q, a, b, c))
                return false;
        }
        return true;
    }

    void cut(std::uint32_t i) {
        triangles_.push_back({prev_[i], i, next_[i]});
        next_[prev_[i]] = next_[i];
        prev_[next_[i]] = prev_[i];
    }

    void fan_from(std::uint32_t start) {
        for (std::uint32_t j = next_[start]; next_[j] != start; j = next_[j])
            triangles_.push_back({start, j, next_[j]});
    }

    std::span<const Point2> points_;
    int orientation_;
    std::vector<Triangle> &triangles_;
    std::vector<std::uint32_t> next_, prev_;
    std::uint64_t work_ = 0, budget_ = 0;
};

} // namespace

// Every index of the polygon must name a vertex: it is used here unchecked. Neighbours at the same
// place become one corner, which keeps the first one's index.
std::vector<Corner> outline_of(const Object &object, const Polygon &polygon) {
    std::vector<Corner> corners;
    for (std::int64_t index : object.indices_of(polygon)) {
        const Vertex &at = object.vertices[static_cast<std::size_t>(index)];
        if (corners.empty() || !(corners.back().at == at))
            corners.push_back({at, index});
    }
    // The outline is closed, so its end is merged with its start too: places A A B C A leave A B
    // C.
    while (corners.size() > 1 && corners.back().at == corners.front().at)
        corners.pop_back();
    return corners;
}

std::size_t distinct_places(std::span<const Corner> corners) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> places;
    places.reserve(corners.size());
    for (const Corner &c : corners)
        places.emplace_back(c.at.x, c.at.y, c.at.z);
    // Sorting brings equal places together, as std::unique drops only neighbours. Unlike
    // outline_of, this counts A B A C as three.
    std::sort(places.begin(), places.end());
    return static_cast<std::size_t>(std::unique(places.begin(), places.end()) - places.begin());
}

// The normal's length is twice the area, and it points to the side from which the corners go
// counter-clockwise: (0,0,0), (1,0,0), (1,1,0) gives z = 1. A front seen clockwise therefore lies
// on the other side.
WideVector newell_normal(std::span<const Corner> corners) {
    WideVector n;
    if (corners.empty())
        return n;
    // Relative to the first corner, the sums stay far inside 128 bits.
    const Vertex &o = corners[0].at;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vertex &a = corners[i].at, &b = corners[(i + 1) % corners.size()].at;
        const Wide ax = Wide(a.x) - o.x, ay = Wide(a.y) - o.y, az = Wide(a.z) - o.z;
        const Wide bx = Wide(b.x) - o.x, by = Wide(b.y) - o.y, bz = Wide(b.z) - o.z;
        n.x += (ay - by) * (az + bz);
        n.y += (az - bz) * (ax + bx);
        n.z += (ax - bx) * (ay + by);
    }
    return n;
}

int dominant_axis(const WideVector &normal) {
    const Wide x = normal.x < 0 ? -normal.x : normal.x;
    const Wide y = normal.y < 0 ? -normal.y : normal.y;
    const Wide z = normal.z < 0 ? -normal.z : normal.z;
    // Ties go to the earlier axis: (3, -3, 1) gives 0. Dropping the largest component keeps the
    // projection from collapsing to a line.
    return x >= y && x >= z ? 0 : y >= z ? 1 : 2;
}

// Needs at least one corner and a normal that is not zero, since its length divides the heights.
Flatness flatness_of(std::span<const Corner> corners, const WideVector &normal) {
    const double nx = static_cast<double>(normal.x), ny = static_cast<double>(normal.y),
                 nz = static_cast<double>(normal.z);
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const Vertex &o = corners[0].at;
    std::vector<double> heights(corners.size());
    double mean = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vertex &v = corners[i].at;
        heights[i] =
            (nx * (double(v.x) - o.x) + ny * (double(v.y) - o.y) + nz * (double(v.z) - o.z)) /
            length;
        mean += heights[i];
    }
    // Distances are from the mean height, not from the first corner: heights 0, 0, 0, 4 have mean
    // 1, so the worst is 3, at corner 3.
    mean /= static_cast<double>(corners.size());
    Flatness worst;
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (std::abs(heights[i] - mean) > worst.distance)
            worst = {std::abs(heights[i] - mean), i};
    return worst;
}

double flatness_tolerance(std::span<const Corner> corners) {
    double size = 0;
    for (int axis = 0; axis < 3; ++axis) {
        auto [low, high] = std::minmax_element(corners.begin(), corners.end(),
                                               [axis](const Corner &a, const Corner &b) {
                                                   return axis_of(a.at, axis) < axis_of(b.at, axis);
                                               });
        size = std::max(size, double(axis_of(high->at, axis)) - double(axis_of(low->at, axis)));
    }
    // A largest extent of 300 allows 2 + 3 = 5. The corners must not be empty, or the extremes
    // above would name none.
    return 2.0 + 0.01 * size;
}

std::vector<Point2> projected(std::span<const Corner> corners, int dropped_axis) {
    std::vector<Point2> points;
    points.reserve(corners.size());
    // Dropping an axis keeps the other two in the order that preserves the
    // turn of the outline seen from the positive end of the dropped axis.
    const int u_axis = (dropped_axis + 1) % 3, v_axis = (dropped_axis + 2) % 3;
    for (const Corner &c : corners)
        points.push_back({axis_of(c.at, u_axis), axis_of(c.at, v_axis)});
    return points;
}

bool is_convex(std::span<const Point2> outline, double tolerance) {
    const std::size_t n = outline.size();
    const int orientation = n < 3 ? 0 : sign_of(doubled_area(outline));
    if (orientation == 0)
        return false;
    double total_turn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 &a = outline[(i + n - 1) % n], &b = outline[i], &c = outline[(i + 1) % n];
        const Wide cross = turn(a, b, c);
        const Wide dot = Wide(b.u - a.u) * (c.u - b.u) + Wide(b.v - a.v) * (c.v - b.v);
        if (cross == 0 && dot < 0) // the outline goes back on itself
            return false;
        total_turn += std::atan2(static_cast<double>(cross), static_cast<double>(dot));
        if (sign_of(cross) == -orientation) {
            const double gap = std::hypot(double(c.u - a.u), double(c.v - a.v));
            // The cross product divided by the gap from a to c is the distance of b from that
            // line. A wrong turn of 10 over a gap of 20 is a dent of 0.5, allowed at tolerance 1.
            if (static_cast<double>(cross < 0 ? -cross : cross) > tolerance * gap)
                return false;
        }
    }
    // An outline that turns one way but goes round twice (a star) is no convex polygon.
    constexpr double full_turn = 2 * 3.14159265358979323846;
    // One round sums to one full turn and a five-pointed star to two, so the limit lies halfway
    // between.
    return std::abs(total_turn) < 1.5 * full_turn;
}

// Triangles are added after those already in the list, and their numbers are positions in the
// outline, not vertex indices.
void triangulate(std::span<const Point2> outline, std::vector<Triangle> &triangles) {
    const std::size_t n = outline.size();
    if (n < 3)
        return;
    const int orientation = sign_of(doubled_area(outline));
    // With no area there is no orientation for the ear test to compare with, so the corners are
    // filled as a fan from the first.
    if (n == 3 || orientation == 0) {
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            triangles.push_back({0, i, i + 1});
        return;
    }
    EarClipper(outline, orientation, triangles).clip_all();
}

} // namespace plg
