// Putting an object together again from the triangles a reduction kept:
// every polygon whose triangles all came through unchanged is kept as it was
// (a quad stays a quad), and the other triangles become polygons of their own.
#pragma once

#include "plgfit/triangulation.hpp"

#include "plg/plg_object.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace plgfit {

// The triangles a reduction kept, each with its surface code and the group of
// polygons it was made from (a number the caller chooses).
struct KeptTriangles {
    std::vector<std::uint32_t> corners; // three vertex numbers a triangle
    std::vector<std::uint16_t> codes;
    std::vector<std::uint32_t> groups;

    std::size_t count() const { return codes.size(); }
};

// The object made of `kept`: the polygons of `object` whose triangles (as
// `filled` gives them) are all among `kept`, and the rest of `kept`, with
// pairs of them joined into flat convex quads when `join_quads` says so. The
// polygons keep their order; the new faces of a group stand where the first
// polygon of that group (by `group_of_polygon`) that was not kept stood.
plg::Object reassemble(const plg::Object &object, const Triangulation &filled,
                       std::span<const std::uint32_t> group_of_polygon, const KeptTriangles &kept,
                       bool join_quads);

} // namespace plgfit
