// Putting an object together again after a reduction: whole polygons kept as
// they were, new triangles placed with their group, and pairs of triangles
// joined into flat convex quads.
#include "plgfit/quads.hpp"
#include "plgfit/reassembly.hpp"
#include "plgfit/triangulation.hpp"

#include "plgfit/cleaning.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Indices = std::vector<std::int64_t>;

plg::Object object_of(std::vector<plg::Vertex> vertices,
                      std::vector<std::pair<std::uint16_t, Indices>> polygons) {
    plg::Object object;
    object.vertices = std::move(vertices);
    for (const auto &[code, indices] : polygons)
        plgfit::add_polygon(object, code, indices);
    return object;
}

std::vector<std::pair<std::uint16_t, Indices>> polygons_of(const plg::Object &object) {
    std::vector<std::pair<std::uint16_t, Indices>> list;
    for (const plg::Polygon &p : object.polygons) {
        const auto indices = object.indices_of(p);
        list.emplace_back(p.code, Indices(indices.begin(), indices.end()));
    }
    return list;
}

// A row of three unit squares in the plane y = 0, each a quad of its own code.
const std::vector<plg::Vertex> row = {{0, 0, 0},  {10, 0, 0},  {20, 0, 0},  {30, 0, 0},
                                      {0, 0, 10}, {10, 0, 10}, {20, 0, 10}, {30, 0, 10}};
const plg::Object squares =
    object_of(row, {{1, {0, 4, 5, 1}}, {2, {1, 5, 6, 2}}, {3, {2, 6, 7, 3}}});

TEST(Reassembly, PolygonsWhoseTrianglesAllCameThroughStayWhole) {
    const plgfit::Triangulation filled = plgfit::triangulate_polygons(squares);
    ASSERT_EQ(filled.triangles(), 6u);
    // The first square comes through whole; of the second only one triangle,
    // which stays a triangle; the third is replaced by a new triangle.
    plgfit::KeptTriangles kept;
    kept.corners = {filled.corners.begin(), filled.corners.begin() + 9};
    kept.corners.insert(kept.corners.end(), {2, 6, 3});
    kept.codes = {1, 1, 2, 3};
    kept.groups = {0, 0, 1, 2};
    const std::vector<std::uint32_t> groups = {0, 1, 2};
    const plg::Object out = plgfit::reassemble(squares, filled, groups, kept, false);
    EXPECT_EQ(polygons_of(out), (std::vector<std::pair<std::uint16_t, Indices>>{
                                    {1, {0, 4, 5, 1}},
                                    {2, {filled.corners[6], filled.corners[7], filled.corners[8]}},
                                    {3, {2, 6, 3}}}));
}

TEST(Reassembly, NewTrianglesStandWhereTheFirstPolygonOfTheirGroupStood) {
    const plgfit::Triangulation filled = plgfit::triangulate_polygons(squares);
    plgfit::KeptTriangles kept;
    // The last square whole, and two new triangles of the first group, which
    // held the first two squares.
    kept.corners = {filled.corners.begin() + 12, filled.corners.end()};
    kept.corners.insert(kept.corners.end(), {0, 4, 6, 0, 6, 2});
    kept.codes = {3, 3, 1, 1};
    kept.groups = {1, 1, 0, 0};
    const std::vector<std::uint32_t> groups = {0, 0, 1};
    const plg::Object out = plgfit::reassemble(squares, filled, groups, kept, false);
    EXPECT_EQ(polygons_of(out), (std::vector<std::pair<std::uint16_t, Indices>>{
                                    {1, {0, 4, 6}}, {1, {0, 6, 2}}, {3, {2, 6, 7, 3}}}));
    // Joined, the two new triangles make the flat convex quad they fill.
    const plg::Object joined = plgfit::reassemble(squares, filled, groups, kept, true);
    EXPECT_EQ(polygons_of(joined), (std::vector<std::pair<std::uint16_t, Indices>>{
                                       {1, {4, 6, 2, 0}}, {3, {2, 6, 7, 3}}}));
}

std::vector<plgfit::Face> joined(const std::vector<plg::Vertex> &vertices,
                                 const std::vector<std::uint32_t> &corners,
                                 const std::vector<std::uint16_t> &codes) {
    return plgfit::joined_into_quads(vertices, corners, codes);
}

std::vector<std::size_t> counts_of(const std::vector<plgfit::Face> &faces) {
    std::vector<std::size_t> counts;
    for (const plgfit::Face &face : faces)
        counts.push_back(face.count);
    return counts;
}

TEST(Quads, TwoTrianglesJoinOnlyIntoAFlatConvexQuadOfOneCode) {
    // Two triangles over a square 100 wide, sharing its diagonal 0-2; the
    // fourth corner lifted by `lift` units. The tolerance of flatness is 2
    // units plus 1% of the quad's size: 3.
    auto pair = [](int lift, std::uint16_t second_code) {
        const std::vector<plg::Vertex> v = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, lift, 100}};
        return counts_of(joined(v, {0, 1, 2, 0, 2, 3}, {1, second_code}));
    };
    EXPECT_EQ(pair(0, 1), (std::vector<std::size_t>{4}));
    EXPECT_EQ(pair(4, 1), (std::vector<std::size_t>{4})); // 1 unit off its mean plane
    EXPECT_EQ(pair(40, 1), (std::vector<std::size_t>{3, 3}));
    EXPECT_EQ(pair(0, 2), (std::vector<std::size_t>{3, 3}));

    // A dent: the quad the two would make is not convex.
    const std::vector<plg::Vertex> dart = {{0, 0, 0}, {100, 0, 0}, {30, 0, 30}, {0, 0, 100}};
    EXPECT_EQ(counts_of(joined(dart, {0, 1, 2, 0, 2, 3}, {1, 1})),
              (std::vector<std::size_t>{3, 3}));
    // A triangle and its reversed twin share every edge the other way round.
    const std::vector<plg::Vertex> flat = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
    EXPECT_EQ(counts_of(joined(flat, {0, 1, 2, 2, 1, 0}, {1, 1})),
              (std::vector<std::size_t>{3, 3}));
}

TEST(Quads, ATriangleJoinsTheNeighbourThatMakesTheFlattestQuad) {
    // Triangle 0 has a neighbour on each of two edges: the one that lies in
    // its plane wins over the one bent by 2 units, within the tolerance too.
    const std::vector<plg::Vertex> v = {
        {0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 2, 100}, {200, 0, 50}};
    const std::vector<plgfit::Face> faces = joined(v, {0, 1, 2, 0, 2, 3, 1, 4, 2}, {1, 1, 1});
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].count, 4u);
    EXPECT_EQ(faces[0].corners, (std::array<std::uint32_t, 4>{0, 1, 4, 2}));
    EXPECT_EQ(faces[1].count, 3u);
}

} // namespace
