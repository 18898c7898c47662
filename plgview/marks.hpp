// What a picture shows in the signal colour: the polygons and vertices that
// the report names.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/polygon_geometry.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace plgview {

struct Marks {
    // Polygons filled in the signal colour, on both sides.
    std::vector<std::size_t> polygons;
    // Vertices drawn as squares over everything else.
    std::vector<std::size_t> vertices;
};

// The outline of a polygon that can be filled, and its normal: every index
// names a vertex, and its corners span an area. None for any other polygon.
struct FilledOutline {
    std::vector<plg::Corner> corners;
    plg::WideVector normal;
};
std::optional<FilledOutline> filled_outline(const plg::Object &object, const plg::Polygon &polygon);

// True when the polygon can be filled.
bool can_be_filled(const plg::Object &object, const plg::Polygon &polygon);

// The vertices of an object drawn as squares: the marked vertices, and the
// corners of the marked polygons that cannot be filled (those of their
// indices that name a vertex), each once, in order.
std::vector<std::size_t> marked_points(const plg::Object &object, const Marks &marks);

} // namespace plgview
