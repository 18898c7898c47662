// The objects as they are drawn: each polygon that can be filled, with its
// corners, its normal and the triangles that fill it. The PNG picture and
// the HTML page draw from the same shapes, so that both show the same
// triangles.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/polygon_geometry.hpp"
#include "plgview/camera.hpp"
#include "plgview/marks.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plgview {

// A polygon ready to draw: where its corners and its triangles stand in its
// object's lists, its unit normal (toward the side from which its corners go
// round counter-clockwise), its code and its number in the object.
struct Face {
    std::size_t polygon = 0;
    std::size_t first_corner = 0, corners = 0, first_triangle = 0, triangles = 0;
    Vector3 normal;
    std::uint16_t code = 0;
    bool marked = false;
};

// What one object puts in a picture, in few lists, since an object may have
// tens of thousands of polygons. Polygons with an index that names no
// vertex, or without area, have no face.
struct ObjectShape {
    std::string name; // "(no name)" for an object without one
    std::vector<Face> faces;
    std::vector<Vector3> corners;
    std::vector<std::size_t> corner_vertices; // the vertex number of each corner
    // Positions in the face's corners, and which sides lie on its outline
    // (bit 0 the side from the first corner to the second, and so on round).
    std::vector<plg::Triangle> triangles;
    std::vector<std::uint8_t> outlines;
    std::vector<std::size_t> point_vertices; // marked as squares
    std::vector<Vector3> points;
};

Vector3 vector_of(const plg::Vertex &v);

// The shape of each object. `marks` gives the marks of each object, by the
// objects' order (fewer, or none: nothing marked).
std::vector<ObjectShape> shapes_of(const std::vector<plg::Object> &objects,
                                   std::span<const Marks> marks);

} // namespace plgview
