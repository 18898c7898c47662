// Turning and cleaning an object: polygons reversed where asked, polygons
// with fewer than three distinct vertices dropped, vertices that no polygon
// names dropped; everything else keeps its order.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plgfit {

struct Cleaned {
    plg::Object object;
    std::size_t turned = 0;  // polygons kept with their order reversed
    std::size_t dropped = 0; // polygons dropped
};

// The object with each kept polygon reversed where `reversed` says so (an
// empty list reverses none), and without the polygons whose vertices stand at
// fewer than three distinct places: the renderer cannot draw them. Every index
// must name a vertex. The object's lists are reused.
Cleaned turned_and_cleaned(plg::Object object, const std::vector<bool> &reversed);

// Drops the vertices that no polygon names and renumbers the indices; the
// vertices kept keep their order.
void drop_unused_vertices(plg::Object &object);

// Appends a polygon to an object.
void add_polygon(plg::Object &object, std::uint16_t code, std::span<const std::int64_t> indices);

} // namespace plgfit
