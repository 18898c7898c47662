// The triangles that fill an object's polygons, each polygon in the order of
// its corners, so that every triangle faces the way its polygon faces.
#pragma once

#include "plg/plg_object.hpp"

#include <cstdint>
#include <vector>

namespace plgfit {

struct Triangulation {
    // Three vertex numbers of the object a triangle, one triangle after another.
    std::vector<std::uint32_t> corners;
    // The triangles of polygon p are those from first[p] up to first[p + 1].
    std::vector<std::uint32_t> first;

    std::size_t triangles() const { return corners.size() / 3; }
};

// Convex polygons are filled as fans from their first corner, the others by
// ear clipping. Runs of corners at one place count once. Every index must
// name a vertex.
Triangulation triangulate_polygons(const plg::Object &object);

} // namespace plgfit
