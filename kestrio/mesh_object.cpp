#include "kestrio/mesh_object.hpp"

#include "plg/plg_writer.hpp"

namespace kestrio {

MeshObject::MeshObject(std::string name, MeshCounts announced)
    : name_(std::move(name)), announced_(announced), lines_(text_) {}

void MeshObject::add_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
    plg::write_vertex(lines_, x, y, z);
    shape_.add_vertex(x, y, z);
    ++vertices_;
}

void MeshObject::add_face(std::uint16_t code, std::int16_t a, std::int16_t b, std::int16_t c) {
    const std::int16_t indices[] = {a, b, c};
    plg::write_polygon(lines_, plg::CodeForm::decimal, code, indices);
    shape_.add_polygon(indices);
    ++faces_;
}

void MeshObject::write(plg::TextWriter &plg) {
    plg::write_header(plg, name_, vertices_, faces_);
    lines_.flush();
    plg.write_bytes(text_.text);
}

} // namespace kestrio
