// Reducing an object to a polygon budget with meshoptimizer's simplifier.
//
// The polygons are filled with triangles, and the triangles of each surface
// code are simplified on their own with their border locked, so that the
// outlines of the codes and the seams between them stay where they are and
// no crack opens between them. When the locked borders leave the object over
// its budget (an object whose codes change from polygon to polygon), the
// object is simplified as one surface instead, unless the seams are to be
// kept, and each new triangle takes the code of the nearest input triangle
// at its corners. A simplifier only removes vertices, so every vertex kept
// is one of the input's. Polygons whose triangles all come through
// unchanged are kept as they were, and a budget left unused by them is
// spent on more triangles.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <limits>
#include <optional>

namespace plgfit {

struct Budget {
    // At most this many polygons; none: as few as the error bound allows.
    std::optional<std::size_t> polygons;
    // The largest deviation from the input surface, relative to the
    // object's size (the longest side of its bounding box).
    double error = std::numeric_limits<double>::infinity();
    bool keep_seams = false;
};

struct Reduction {
    // The polygons kept and made; the vertices are the input's, those that no
    // polygon names any more included.
    plg::Object object;
    // The deviation from the input surface, relative to the object's size,
    // as the simplifier measures it.
    double error = 0;
    bool seams_moved = false;
};

// The object reduced, or none when no reduction leaves it with fewer
// polygons than it has (one that fits its budget is left alone). Every index
// must name a vertex, and every polygon have three distinct places.
std::optional<Reduction> reduce_object(const plg::Object &object, const Budget &budget);

} // namespace plgfit
