// Joining triangles into quads again once a reduction has made them.
#pragma once

#include "plg/plg_object.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace plgfit {

// A triangle or a quad: its code and its corners, vertex numbers of the object.
struct Face {
    std::uint16_t code = 0;
    std::array<std::uint32_t, 4> corners{};
    std::size_t count = 3;
};

// The triangles (three corners each in `corners`, a code each in `codes`)
// with each pair that shares an edge, gone along in opposite directions, has
// one code and makes a flat convex quad joined into that quad: flat within
// the viewer's tolerance, and convex with no tolerance at all, so that the
// viewer finds every quad made here convex. A triangle joins the neighbour
// that makes the flattest quad. The faces come in the order of the
// triangles, a quad where the first of its two stood.
std::vector<Face> joined_into_quads(const std::vector<plg::Vertex> &vertices,
                                    std::span<const std::uint32_t> corners,
                                    std::span<const std::uint16_t> codes);

} // namespace plgfit
