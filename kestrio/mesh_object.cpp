/*
 * Writes one mesh to the PLG output as its header, vertices and faces arrive, passing the same
 * data to shape_ and counting the lines written.
 */
#include "kestrio/mesh_object.hpp"

#include "plg/plg_writer.hpp"

namespace kestrio {

MeshObject::MeshObject(std::shared_ptr<const std::string> name, LineCounts found,
                       plg::TextWriter &plg)
    : name_(std::move(name)), found_(found), shape_(found.vertices), plg_(plg) {
    // The parameter has been moved from by now and is null, so the name is read through name_.
    plg::write_header(plg_, *name_, found.vertices, found.faces);
}

void MeshObject::add_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
    plg::write_vertex(plg_, x, y, z);
    shape_.add_vertex(x, y, z);
    ++written_.vertices;
}

void MeshObject::add_face(std::uint16_t code, std::int16_t a, std::int16_t b, std::int16_t c) {
    const std::int16_t indices[] = {a, b, c};
    plg::write_polygon(plg_, plg::CodeForm::decimal, code, indices);
    shape_.add_polygon(indices);
    ++written_.faces;
}

} // namespace kestrio
