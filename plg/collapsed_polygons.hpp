// Rounding coordinates to integers can collapse a polygon: vertices that were
// apart become one point. Each converter keeps the points it writes and
// counts the polygons that name at least three different vertices but whose
// points are fewer than three distinct ones, so it can tell the user that a
// larger scale would keep them. A polygon that names fewer than three
// vertices was degenerate before any rounding and is not counted.
#pragma once

#include "plg/object_lines.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plg {

class CollapsedPolygons {
  public:
    // Room for the points of an object of `vertices` vertices, taken at once:
    // fresh memory costs a page fault a page, and a growing table would touch
    // about twice as many pages.
    explicit CollapsedPolygons(int vertices = 0) {
        if (vertices > 0)
            points_.reserve(static_cast<std::size_t>(vertices));
    }
    void add_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
        points_.push_back({x, y, z});
    }
    // A polygon by its 0-based indices into the vertices added so far, on
    // `lines` polygon lines: a polygon written with its twin counts twice.
    void add_polygon(std::span<const VertexIndex> indices, int lines = 1);

    // The polygons collapsed so far.
    int count() const { return collapsed_; }
    // "C of P polygons collapse to ...", for the warning of a tool.
    std::string message() const;

  private:
    using Point = std::array<std::int32_t, 3>;
    std::vector<Point> points_;
    int collapsed_ = 0;
    int polygons_ = 0;
};

} // namespace plg
