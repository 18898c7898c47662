/*
 * Turns objects into flat lists ready for drawing. shapes_of takes one object at a time: add_face
 * appends a polygon's corners and triangles to the object's lists, and a Face records where they
 * begin and how many there are. The marks then give the points. A polygon that cannot be filled
 * adds nothing, so a face's place in the list can differ from its polygon number.
 */
#include "plgview/shapes.hpp"

namespace plgview {

namespace {

// Bit e set when side e of the triangle (0 a-b, 1 b-c, 2 c-a) joins
// neighbouring corners of an outline of n corners.
unsigned outline_sides(const plg::Triangle &t, std::size_t n) {
    unsigned sides = 0;
    for (unsigned e = 0; e < 3; ++e) {
        // The remainders close the outline, so its last corner neighbours corner 0. With n = 4,
        // triangle 0, 2, 3 has the diagonal 0-2 and the sides 2-3 and 3-0: bits 1 and 2, so 6.
        const std::size_t i = t[e], j = t[(e + 1) % 3];
        if ((i + 1) % n == j || (j + 1) % n == i)
            sides |= 1u << e;
    }
    return sides;
}

void add_face(ObjectShape &shape, const plg::Object &object, std::size_t number, bool marked) {
    const plg::Polygon &polygon = object.polygons[number];
    const std::optional<FilledOutline> filled = filled_outline(object, polygon);
    if (!filled)
        return;
    const std::vector<plg::Corner> &outline = filled->corners;
    const plg::WideVector &normal = filled->normal;
    Face face;
    face.polygon = number;
    face.code = polygon.code;
    face.marked = marked;
    face.normal = unit({double(normal.x), double(normal.y), double(normal.z)});
    face.first_corner = shape.corners.size();
    face.corners = outline.size();
    for (const plg::Corner &c : outline) {
        shape.corners.push_back(vector_of(c.at));
        shape.corner_vertices.push_back(static_cast<std::size_t>(c.vertex));
    }
    face.first_triangle = shape.triangles.size();
    // The new triangles go behind those of earlier faces, so the growth of the list is this face's
    // count.
    plg::triangulate(plg::projected(outline, plg::dominant_axis(normal)), shape.triangles);
    face.triangles = shape.triangles.size() - face.first_triangle;
    // Starts at the new triangles, which keeps outlines parallel to triangles.
    for (std::size_t t = face.first_triangle; t < shape.triangles.size(); ++t)
        shape.outlines.push_back(
            static_cast<std::uint8_t>(outline_sides(shape.triangles[t], outline.size())));
    shape.faces.push_back(face);
}

} // namespace

Vector3 vector_of(const plg::Vertex &v) { return {double(v.x), double(v.y), double(v.z)}; }

std::vector<ObjectShape> shapes_of(const std::vector<plg::Object> &objects,
                                   std::span<const Marks> marks) {
    std::vector<ObjectShape> shapes;
    for (std::size_t o = 0; o < objects.size(); ++o) {
        const plg::Object &object = objects[o];
        const Marks none;
        const Marks &marked = o < marks.size() ? marks[o] : none;
        std::vector<bool> marked_polygons(object.polygons.size(), false);
        // Numbers past the object's last polygon are dropped, and a repeated number changes
        // nothing.
        for (std::size_t p : marked.polygons)
            if (p < marked_polygons.size())
                marked_polygons[p] = true;
        ObjectShape shape;
        shape.name = object.name.empty() ? "(no name)" : object.name;
        for (std::size_t p = 0; p < object.polygons.size(); ++p)
            add_face(shape, object, p, marked_polygons[p]);
        shape.point_vertices = marked_points(object, marked);
        for (std::size_t v : shape.point_vertices)
            shape.points.push_back(vector_of(object.vertices[v]));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

} // namespace plgview
