#include "plg/orientation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using plg::Facing;

// An object from vertices and polygons (code 1, one line each).
plg::Object object_of(std::vector<plg::Vertex> vertices,
                      std::initializer_list<std::vector<std::int64_t>> polygons) {
    plg::Object object;
    object.vertices = std::move(vertices);
    for (const auto &indices : polygons) {
        plg::Polygon polygon;
        polygon.code = 1;
        polygon.announced_count = static_cast<int>(indices.size());
        polygon.first_index = object.indices.size();
        polygon.index_count = indices.size();
        object.indices.insert(object.indices.end(), indices.begin(), indices.end());
        object.polygons.push_back(polygon);
    }
    return object;
}

const std::vector<plg::Vertex> cube_corners = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                                               {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};

// A box whose faces go round clockwise seen from outside: their fronts face out.
plg::Object outward_cube() {
    return object_of(cube_corners, {{4, 7, 6, 5},   // z = 10, seen from +z
                                    {0, 1, 2, 3},   // z = 0, seen from -z
                                    {1, 5, 6, 2},   // x = 10
                                    {0, 3, 7, 4},   // x = 0
                                    {3, 2, 6, 7},   // y = 10
                                    {0, 4, 5, 1}}); // y = 0
}

plg::Object reversed(plg::Object object) {
    for (const plg::Polygon &p : object.polygons)
        std::reverse(object.indices.begin() + static_cast<std::ptrdiff_t>(p.first_index),
                     object.indices.begin() +
                         static_cast<std::ptrdiff_t>(p.first_index + p.index_count));
    return object;
}

plg::Object without_polygon(plg::Object object, std::size_t dropped) {
    object.polygons.erase(object.polygons.begin() + static_cast<std::ptrdiff_t>(dropped));
    return object;
}

TEST(Winding, AClosedBoxFacesOutOrIn) {
    const plg::WindingAnalysis out = plg::analyse_winding(outward_cube());
    ASSERT_EQ(out.parts.size(), 1u);
    EXPECT_EQ(out.parts[0].facing, Facing::outward);
    EXPECT_NEAR(out.parts[0].volume, 1000.0, 1e-6);
    EXPECT_EQ(out.parts[0].open_edges, 0u);
    const plg::WindingAnalysis in = plg::analyse_winding(reversed(outward_cube()));
    EXPECT_EQ(in.parts[0].facing, Facing::inward);
    EXPECT_NEAR(in.parts[0].volume, -1000.0, 1e-6);
}

TEST(Winding, AnOpenBoxIsJudgedAsIfClosed) {
    // Without its top, and with its seams unwelded: the top's four corners
    // are new vertices at the places of the old ones.
    plg::Object open = without_polygon(outward_cube(), 0);
    const plg::WindingAnalysis analysis = plg::analyse_winding(open);
    ASSERT_EQ(analysis.parts.size(), 1u);
    EXPECT_EQ(analysis.parts[0].open_edges, 4u);
    EXPECT_EQ(analysis.parts[0].facing, Facing::outward);
    EXPECT_NEAR(analysis.parts[0].volume, 1000.0, 1e-6);
    EXPECT_EQ(plg::analyse_winding(reversed(open)).parts[0].facing, Facing::inward);

    plg::Object unwelded = outward_cube();
    for (int i = 4; i < 8; ++i)
        unwelded.vertices.push_back(cube_corners[static_cast<std::size_t>(i)]);
    std::copy_n(std::vector<std::int64_t>{11, 10, 9, 8}.begin(), 4, unwelded.indices.begin());
    EXPECT_EQ(plg::analyse_winding(reversed(unwelded)).parts.size(), 1u);
}

TEST(Winding, ATurnedFaceMakesThePartInconsistent) {
    plg::Object object = outward_cube();
    std::reverse(object.indices.begin() + 8, object.indices.begin() + 12); // the third face
    const plg::WindingAnalysis analysis = plg::analyse_winding(object);
    ASSERT_EQ(analysis.parts.size(), 1u);
    EXPECT_EQ(analysis.parts[0].facing, Facing::inconsistent);
    EXPECT_EQ(analysis.parts[0].inconsistent_edges, 4u);
    EXPECT_EQ(analysis.parts[0].first_inconsistent_polygon, 0u);
    // The turned face and its four neighbours, not the face opposite.
    EXPECT_EQ(analysis.parts[0].inconsistent_polygons, (std::vector<std::size_t>{0, 1, 2, 4, 5}));
}

TEST(Winding, SheetsAndTwinsAreNotJudged) {
    // A flat grid of two quads, and a quad with its reversed twin.
    const std::vector<plg::Vertex> grid = {{0, 0, 0},  {10, 0, 0},  {20, 0, 0},
                                           {0, 10, 0}, {10, 10, 0}, {20, 10, 0}};
    EXPECT_EQ(plg::analyse_winding(object_of(grid, {{0, 3, 4, 1}, {1, 4, 5, 2}})).parts[0].facing,
              Facing::undecided);
    const plg::WindingAnalysis twins =
        plg::analyse_winding(object_of(grid, {{0, 3, 4, 1}, {1, 4, 3, 0}}));
    ASSERT_EQ(twins.parts.size(), 1u);
    EXPECT_EQ(twins.parts[0].facing, Facing::undecided);
}

TEST(Winding, AThinShellWithASmallHoleIsJudged) {
    // A slab 100 by 100 and 2 thick, open at one narrow side, as a wing is
    // open at its root: its volume is small beside its surface, but large
    // beside its hole.
    const std::vector<plg::Vertex> slab = {{0, 0, 0},   {100, 0, 0},   {100, 2, 0},   {0, 2, 0},
                                           {0, 0, 100}, {100, 0, 100}, {100, 2, 100}, {0, 2, 100}};
    const plg::Object wing = object_of(slab, {{4, 7, 6, 5},   // z = 100
                                              {0, 1, 2, 3},   // z = 0
                                              {1, 5, 6, 2},   // x = 100
                                              {3, 2, 6, 7},   // y = 2
                                              {0, 4, 5, 1}}); // y = 0; x = 0 is open
    const plg::WindingAnalysis out = plg::analyse_winding(wing);
    ASSERT_EQ(out.parts.size(), 1u);
    EXPECT_EQ(out.parts[0].facing, Facing::outward);
    EXPECT_NEAR(out.parts[0].volume, 20000.0, 1e-6);
    EXPECT_EQ(plg::analyse_winding(reversed(wing)).parts[0].facing, Facing::inward);
    EXPECT_EQ(plg::orient_outward(reversed(wing)).turned, 5u);

    // Its two wide faces and one narrow side alone are a sheet folded round:
    // its hole is as large as the sheet, and it is not judged.
    const plg::Object folded = object_of(slab, {{3, 2, 6, 7}, {0, 4, 5, 1}, {1, 5, 6, 2}});
    EXPECT_EQ(plg::analyse_winding(folded).parts[0].facing, Facing::undecided);
}

TEST(Winding, PartsEdgesAndLeftOutPolygonsAreCounted) {
    plg::Object two = outward_cube();
    for (plg::Vertex v : cube_corners)
        two.vertices.push_back({v.x + 100, v.y, v.z});
    const std::size_t polygons = two.polygons.size();
    for (std::size_t p = 0; p < polygons; ++p) {
        plg::Polygon copy = two.polygons[p];
        const std::size_t first = copy.first_index;
        copy.first_index = two.indices.size();
        for (std::size_t k = 0; k < copy.index_count; ++k)
            two.indices.push_back(two.indices[first + k] + 8);
        two.polygons.push_back(copy);
    }
    // A polygon naming no vertex, and one with two distinct places.
    two = [&] {
        plg::Object o = two;
        for (std::vector<std::int64_t> bad :
             {std::vector<std::int64_t>{0, 1, 99}, std::vector<std::int64_t>{0, 1, 1, 0}}) {
            plg::Polygon p;
            p.first_index = o.indices.size();
            p.index_count = bad.size();
            o.indices.insert(o.indices.end(), bad.begin(), bad.end());
            o.polygons.push_back(p);
        }
        return o;
    }();
    const plg::WindingAnalysis analysis = plg::analyse_winding(two);
    ASSERT_EQ(analysis.parts.size(), 2u);
    EXPECT_EQ(analysis.parts[1].polygons.front(), 6u);
    EXPECT_EQ(analysis.degenerate_polygons, 2u);
    EXPECT_EQ(analysis.non_manifold_edges, 0u);

    // Three quads on one edge: it joins none of them.
    const std::vector<plg::Vertex> fan = {{0, 0, 0},  {0, 10, 0},  {10, 0, 0},  {10, 10, 0},
                                          {0, 0, 10}, {0, 10, 10}, {-10, 0, 0}, {-10, 10, 0}};
    const plg::WindingAnalysis book =
        plg::analyse_winding(object_of(fan, {{0, 1, 3, 2}, {0, 4, 5, 1}, {1, 7, 6, 0}}));
    EXPECT_EQ(book.non_manifold_edges, 1u);
    EXPECT_EQ(book.parts.size(), 3u);
}

TEST(Orientation, TurnsEveryPartToAgreeAndFaceOut) {
    plg::Object object = reversed(outward_cube());
    std::reverse(object.indices.begin(),
                 object.indices.begin() + 4); // the first face outward already
    const plg::Orientation o = plg::orient_outward(object);
    EXPECT_EQ(o.parts, 1u);
    EXPECT_EQ(o.turned, 5u);
    EXPECT_EQ(o.reversed, (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_EQ(plg::orient_outward(outward_cube()).turned, 0u);
}

TEST(Orientation, OpenSheetsTurnTheFewestAndStripsThatCannotAgreeStay) {
    const std::vector<plg::Vertex> grid = {{0, 0, 0},  {10, 0, 0},  {20, 0, 0},
                                           {0, 10, 0}, {10, 10, 0}, {20, 10, 0}};
    const plg::Orientation two = plg::orient_outward(object_of(grid, {{0, 3, 4, 1}, {4, 1, 2, 5}}));
    EXPECT_EQ(two.undecided_parts, 1u);
    EXPECT_EQ(two.turned, 1u);

    // A strip of four quads closed with a half twist (a Moebius strip).
    const std::vector<plg::Vertex> ring = {{0, 0, 0},   {0, 0, 10},   {10, 0, 0}, {10, 0, 10},
                                           {10, 10, 0}, {10, 10, 10}, {0, 10, 0}, {0, 10, 10}};
    const plg::Orientation moebius = plg::orient_outward(
        object_of(ring, {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 0, 1}}));
    EXPECT_EQ(moebius.unoriented_parts, 1u);
    EXPECT_EQ(moebius.turned, 0u);
}

} // namespace
