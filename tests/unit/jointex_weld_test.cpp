// The indexed weld must give exactly what testing every kept vertex in turn
// gives: the same kept vertices, in the same order, and the same index map.

#include "jointex/weld.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using jointex::Point;
using jointex::WeldResult;

using jointex::weld_by_linear_scan;

std::vector<std::uint32_t> bits_of(const std::vector<Point> &points) {
    std::vector<std::uint32_t> bits;
    for (const Point &p : points)
        for (float c : {p.x, p.y, p.z})
            bits.push_back(std::bit_cast<std::uint32_t>(c));
    return bits;
}

void expect_same_as_scan(const std::vector<Point> &input, float threshold,
                         const std::string &what) {
    const WeldResult indexed = jointex::weld_vertices(input, threshold);
    const WeldResult scanned = weld_by_linear_scan(input, threshold);
    ASSERT_EQ(indexed.index_map, scanned.index_map) << what;
    ASSERT_EQ(bits_of(indexed.kept), bits_of(scanned.kept)) << what;
}

constexpr float inf = std::numeric_limits<float>::infinity();

class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    // A length a hair below, at or above d, in float steps or relative ones.
    float near(float d) {
        switch (below(6)) {
        case 0:
            return d;
        case 1:
            return std::nextafter(d, 0.0f);
        case 2:
            return std::nextafter(d, inf);
        case 3:
            return d * (1 + uniform(-1e-6f, 1e-6f));
        case 4:
            return d * uniform(0.9f, 1.1f);
        default:
            return d * uniform(0.0f, 2.0f);
        }
    }

    // Clusters of vertices around centres `spread` apart, at about the
    // distance from the centre along an axis or a diagonal.
    std::vector<Point> clusters(std::size_t count, float d, float spread, float offset) {
        std::vector<Point> centres, points;
        for (std::size_t i = 0; i < 1 + count / 6; ++i)
            centres.push_back({offset + uniform(-spread, spread), offset + uniform(-spread, spread),
                               offset + uniform(-spread, spread)});
        while (points.size() < count) {
            Point c = centres[below(centres.size())];
            float r = near(d);
            switch (below(4)) {
            case 0:
                c.x += below(2) ? r : -r;
                break;
            case 1:
                c.y += r;
                c.z -= r;
                break;
            case 2: {
                float s = r / std::sqrt(3.0f);
                c = {c.x + s, c.y - s, c.z + s};
                break;
            }
            default:
                c = {c.x + uniform(-r, r), c.y + uniform(-r, r), c.z + uniform(-r, r)};
            }
            points.push_back(c);
        }
        return points;
    }

    // Some coordinates replaced by values that are huge, infinite or tiny.
    void sprinkle_extremes(std::vector<Point> &points) {
        const float extremes[] = {inf, -inf, 3.0e38f, -3.0e38f, 1e30f, 1e-40f, -0.0f, 0.0f};
        for (std::size_t i = 0; i < points.size() / 10; ++i) {
            Point &p = points[below(points.size())];
            float *axis = below(3) == 0 ? &p.x : below(2) ? &p.y : &p.z;
            *axis = extremes[below(std::size(extremes))];
            if (below(3) == 0)
                points.push_back(p); // a twin that must find it, or not
        }
    }

  private:
    std::mt19937 rng_;
};

TEST(JointexWeld, IndexedWeldEqualsLinearScan) {
    const float distances[] = {1.0f,   0.5f,   0.8f,   3.0f, -2.0f, 0.1f,  1e-3f,
                               1e-20f, 1e-22f, 1e-30f, 0.0f, 1e18f, 1e19f, 1e20f};
    const float offsets[] = {0.0f, -7.5f, 1e3f, -1e6f, 3e7f};
    Generator gen(20240611);
    for (float d : distances)
        for (float offset : offsets)
            for (int round = 0; round < 3; ++round) {
                const std::size_t count = 100 + gen.below(700);
                const float spread = std::abs(d) * gen.uniform(0.5f, 20.0f) + 1.0f;
                auto points = gen.clusters(count, std::abs(d), spread, offset);
                if (round == 2)
                    gen.sprinkle_extremes(points);
                expect_same_as_scan(points, jointex::weld_threshold(d),
                                    "distance " + std::to_string(d) + " offset " +
                                        std::to_string(offset) + " round " + std::to_string(round));
            }
}

TEST(JointexWeld, VerticesOnCellBordersAndLargeCoordinates) {
    // Coordinates on many multiples of the distance, and coordinates huge
    // against a tiny distance, where cell numbers leave the 64-bit range.
    Generator gen(7);
    for (float d : {1.0f, 0.25f, 1e-6f, 1e-12f}) {
        std::vector<Point> points;
        for (int i = 0; i < 600; ++i) {
            const float k = static_cast<float>(static_cast<int>(gen.below(40)) - 20);
            const float scale = i % 3 == 0 ? 1e20f : 1.0f;
            points.push_back({k * d * gen.near(1.0f) * scale, gen.near(d) * (i % 7), k * 0.5f * d});
        }
        expect_same_as_scan(points, jointex::weld_threshold(d), "d " + std::to_string(d));
    }
}

// Coordinates between 3e6 and 4e6 lie 0.25 apart at least (a float's step
// there), so a distance far below that welds only equal vertices, and one a
// little above it welds the float neighbours too.
std::vector<Point> large_coordinates(Generator &gen, std::size_t count) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < count; ++i) {
        Point p{gen.uniform(3e6f, 4e6f), gen.uniform(3e6f, 4e6f), gen.uniform(3e6f, 4e6f)};
        if (i > 0 && gen.below(4) == 0) { // an earlier vertex, or one a float step off it
            p = points[gen.below(points.size())];
            if (gen.below(2))
                p.y = std::nextafter(p.y, gen.below(2) ? inf : -inf);
        }
        points.push_back(p);
    }
    return points;
}

TEST(JointexWeld, TinyDistanceAgainstLargeCoordinates) {
    Generator gen(31);
    for (float d : {1e-6f, 1e-3f, 0.26f, 0.3f, 1e-30f})
        expect_same_as_scan(large_coordinates(gen, 3000), jointex::weld_threshold(d),
                            "d " + std::to_string(d));
}

// Cells far smaller than the coordinates' steps once shared clamped cell
// numbers, and the weld then tested every vertex against nearly all others.
TEST(JointexWeld, TinyDistanceStaysLinear) {
    Generator gen(32);
    const std::vector<Point> points = large_coordinates(gen, 32767);
    std::vector<Point> table(points.size());
    jointex::VertexWelder welder(table.data(), table.size(), jointex::weld_threshold(1e-6f));
    for (const Point &p : points)
        welder.weld(p);
    EXPECT_TRUE(welder.uses_index());
    EXPECT_LT(welder.weld_tests(), 4 * points.size());
}

TEST(JointexWeld, PairsJustInsideTheDistanceAreFound) {
    // Each vertex is followed later by a twin a hair less than the distance
    // away along one axis, wherever the cell borders fall between them.
    Generator gen(4242);
    for (float d : {1.0f, 0.37f, 1500.0f}) {
        std::vector<Point> points;
        for (int i = 0; i < 3000; ++i)
            points.push_back({gen.uniform(-900, 900) * d, gen.uniform(-900, 900) * d,
                              gen.uniform(-900, 900) * d});
        for (int i = 0; i < 3000; ++i) {
            Point twin = points[static_cast<std::size_t>(i)];
            float offset = (gen.below(2) ? 1 : -1) * d * (1 - gen.uniform(0, 1e-3f));
            float *axis = gen.below(3) == 0 ? &twin.x : gen.below(2) ? &twin.y : &twin.z;
            *axis += offset;
            points.push_back(twin);
        }
        expect_same_as_scan(points, jointex::weld_threshold(d), "d " + std::to_string(d));
    }
}

TEST(JointexWeld, BigObjectsUseTheIndex) {
    Generator gen(99);
    std::vector<Point> points = gen.clusters(5000, 1.0f, 40.0f, 0.0f);
    std::vector<Point> table(points.size());
    jointex::VertexWelder welder(table.data(), table.size(), 1.0f);
    for (const Point &p : points)
        welder.weld(p);
    EXPECT_TRUE(welder.uses_index());
    expect_same_as_scan(points, 1.0f, "5000 vertices");
}

// Found by fuzzing: with a threshold of 0 the index had cells of size 0 and
// turned 0/0 into a cell number.
TEST(JointexWeld, NothingMergesMakesNoIndex) {
    Generator gen(7);
    std::vector<Point> points = gen.clusters(500, 1.0f, 40.0f, 0.0f);
    for (float threshold : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<Point> table(points.size());
        jointex::VertexWelder welder(table.data(), table.size(), threshold);
        for (const Point &p : points)
            welder.weld(p);
        EXPECT_FALSE(welder.uses_index());
        EXPECT_EQ(welder.unique_count(), static_cast<int>(points.size()));
    }
}

TEST(JointexWeld, WeldTestRules) {
    const Point origin{0, 0, 0};
    // Strictly below the threshold.
    EXPECT_FALSE(jointex::passes_weld_test(origin, {1, 0, 0}, 1.0f));
    EXPECT_TRUE(jointex::passes_weld_test(origin, {0.999f, 0, 0}, 1.0f));
    // Nothing passes a threshold of 0 or NaN, nor a difference that is not finite.
    EXPECT_FALSE(jointex::passes_weld_test(origin, origin, 0.0f));
    EXPECT_FALSE(jointex::passes_weld_test(origin, origin, std::nanf("")));
    EXPECT_FALSE(jointex::passes_weld_test({inf, 0, 0}, {inf, 0, 0}, inf));
    EXPECT_TRUE(jointex::passes_weld_test({3e38f, 0, 0}, {-3e37f, 0, 0}, inf));
    EXPECT_FALSE(jointex::passes_weld_test({3e38f, 0, 0}, {-3e38f, 0, 0}, inf));
    // The difference is rounded to single precision before squaring: 1 - 1e-10
    // becomes 1, whose square is not below 1.
    EXPECT_FALSE(jointex::passes_weld_test({1, 0, 0}, {1e-10f, 0, 0}, 1.0f));
    EXPECT_EQ(jointex::weld_threshold(-2.0f), 4.0f);
    EXPECT_EQ(jointex::weld_threshold(1e20f), inf);
    EXPECT_EQ(jointex::weld_threshold(1e-23f), 0.0f);
}

} // namespace
