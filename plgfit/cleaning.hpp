// Cleaning and turning an object in place: polygons with fewer than three
// distinct vertices dropped, vertices that no polygon names dropped,
// polygons reversed; everything else keeps its order.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plgfit {

// Drops the polygons whose vertices stand at fewer than three distinct
// places: the renderer cannot draw them. Every index must name a vertex.
// Returns how many were dropped.
std::size_t drop_degenerate_polygons(plg::Object &object);

// Drops the vertices that no polygon names and renumbers the indices; the
// vertices kept keep their order.
void drop_unused_vertices(plg::Object &object);

// Reverses the order of each polygon that `reversed` marks; returns how many.
std::size_t reverse_polygons(plg::Object &object, const std::vector<bool> &reversed);

// Appends a polygon to an object.
void add_polygon(plg::Object &object, std::uint16_t code, std::span<const std::int64_t> indices);

} // namespace plgfit
