/*
 * Checks integer polygon geometry: cutting outlines into triangles, telling convex from not
 * convex, and measuring how far corners lie from their mean plane. The area test compares sums
 * instead of triangle lists, so that any correct cutting passes. The helpers for the whole outline
 * and for its pieces both leave out the halving, which makes their results directly comparable.
 */
#include "plg/polygon_geometry.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using plg::Point2;

std::vector<Point2> comb() {
    // Three notches cut from the top of a square: a simple, far from convex outline.
    return {{-100, -100}, {100, -100}, {100, 100}, {60, 100},  {60, -20},  {20, -20},
            {20, 100},    {-20, 100},  {-20, -20}, {-60, -20}, {-60, 100}, {-100, 100}};
}

// Sums the cross products along the edges, with the modulo joining the last corner to the first.
// The sign tells the way round: comb() gives 60800, reversed(comb()) gives -60800. Products are
// taken in double because their difference can reach 2^63 at the 32-bit extremes.
double doubled_area(const std::vector<Point2> &p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2 &a = p[i], &b = p[(i + 1) % p.size()];
        sum += double(a.u) * b.v - double(a.v) * b.u;
    }
    return sum;
}

// Takes the absolute value per triangle, so that a triangle turned over or lying outside adds to
// the sum and cannot cancel an excess elsewhere.
double triangle_area_sum(const std::vector<Point2> &p, const std::vector<plg::Triangle> &ts) {
    double sum = 0;
    for (const auto &t : ts)
        sum += std::abs(doubled_area({p[t[0]], p[t[1]], p[t[2]]}));
    return sum;
}

std::vector<Point2> reversed(std::vector<Point2> p) { return {p.rbegin(), p.rend()}; }

// Filling a simple outline with ears covers exactly its area, in n - 2
// triangles, whichever way it goes round; a fan from the first corner would
// cover parts of the notches twice.
TEST(Triangulate, FillsSimpleOutlinesExactly) {
    std::vector<Point2> spiral;
    for (int i = 0; i < 40; ++i) { // an outward arm and the way back, one unit inside it
        double a = i * 0.4, r = 10 + 5 * i;
        spiral.push_back({std::lround(r * std::cos(a)), std::lround(r * std::sin(a))});
    }
    // Goes back through the same angles, so the arms join at the outer end, radius 205 to 199, and
    // the outline closes at the centre from 4 to 10.
    for (int i = 39; i >= 0; --i) {
        double a = i * 0.4, r = 4 + 5 * i;
        spiral.push_back({std::lround(r * std::cos(a)), std::lround(r * std::sin(a))});
    }
    const std::vector<std::vector<Point2>> outlines = {
        comb(),
        reversed(comb()),
        spiral,
        {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}, // a corner on a straight edge
        {{-2147483648LL, -2147483648LL},
         {2147483647, -2147483648LL},
         {0, 0},
         {2147483647, 2147483647},
         {-2147483648LL, 2147483647}}, // the extremes, one dent
    };
    for (const auto &outline : outlines) {
        std::vector<plg::Triangle> triangles;
        plg::triangulate(outline, triangles);
        EXPECT_EQ(triangles.size(), outline.size() - 2);
        // The tolerance is relative: the outline at the extremes has a doubled area near 3e19,
        // where a small absolute one would be lost in rounding.
        EXPECT_NEAR(triangle_area_sum(outline, triangles), std::abs(doubled_area(outline)),
                    1e-9 * std::abs(doubled_area(outline)));
    }
}

// A self-crossing outline has no plain area to compare, so the test asks only that the call
// returns, with 2998 triangles for 3000 corners.
TEST(Triangulate, EndsOnTangledOutlines) {
    std::vector<Point2> tangle;
    unsigned state = 1;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        tangle.push_back({(state >> 8) % 1000, (state >> 18) % 1000});
    }
    std::vector<Point2> collinear;
    for (int i = 0; i < 3000; ++i)
        collinear.push_back({i % 7, 2 * (i % 7)});
    for (const auto &outline : {tangle, collinear}) {
        std::vector<plg::Triangle> triangles;
        plg::triangulate(outline, triangles);
        EXPECT_EQ(triangles.size(), outline.size() - 2);
    }
}

TEST(IsConvex, Shapes) {
    struct {
        const char *what;
        std::vector<Point2> outline;
        bool convex;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"square the other way", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        {"a corner on a straight edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"a dent of one unit in a long edge",
         {{0, 0}, {50, 1}, {100, 0}, {100, 100}, {0, 100}},
         true},
        {"L shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, false},
        {"comb", comb(), false},
        {"pentagram: turns one way, goes round twice",
         {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}},
         false},
        {"goes back on itself", {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, false},
    };
    // The tolerance of 2.0 lets the dent of one unit pass as convex. The pentagram turns the same
    // way at each corner, so the signs of the turns alone would not rule it out.
    for (const auto &c : cases)
        EXPECT_EQ(plg::is_convex(c.outline, 2.0), c.convex) << c.what;
}

TEST(Flatness, DistanceFromThePlaneAndTolerance) {
    auto corners = [](std::vector<plg::Vertex> vs) {
        std::vector<plg::Corner> cs;
        for (std::size_t i = 0; i < vs.size(); ++i)
            cs.push_back({vs[i], std::int64_t(i)});
        return cs;
    };
    const auto flat = corners({{0, 0, 5}, {100, 0, 5}, {100, 100, 5}, {0, 100, 5}});
    EXPECT_EQ(plg::flatness_of(flat, plg::newell_normal(flat)).distance, 0);
    EXPECT_DOUBLE_EQ(plg::flatness_tolerance(flat), 3.0); // 2 units + 1% of 100
    // One corner of five lifted 30 units: it lies farthest from the mean plane.
    const auto lifted =
        corners({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {50, 150, 30}, {0, 100, 0}});
    const plg::Flatness f = plg::flatness_of(lifted, plg::newell_normal(lifted));
    EXPECT_EQ(f.corner, 3u);
    EXPECT_GT(f.distance, 10.0);
    // The lifted corner pulls the mean plane up with it, so its distance stays short of the full
    // 30.
    EXPECT_LT(f.distance, 30.0);
    const auto line = corners({{0, 0, 0}, {5, 5, 5}, {10, 10, 10}});
    EXPECT_TRUE(plg::newell_normal(line).is_zero());
}

} // namespace
