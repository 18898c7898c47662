// One triangle mesh of a scene as a PLG object. Its vertex and polygon lines
// are held until the mesh ends, so that the header line in front of them
// gives the counts of the lines that really follow, whatever the scene's
// "Tri-mesh" line announced.
#pragma once

#include "kestrio/scene_lines.hpp"
#include "plg/collapsed_polygons.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <string>

namespace kestrio {

class MeshObject {
  public:
    MeshObject(std::string name, MeshCounts announced);
    MeshObject(const MeshObject &) = delete;
    MeshObject &operator=(const MeshObject &) = delete;

    void add_vertex(std::int32_t x, std::int32_t y, std::int32_t z);
    void add_face(std::uint16_t code, std::int16_t a, std::int16_t b, std::int16_t c);

    const std::string &name() const { return name_; }
    MeshCounts announced() const { return announced_; }
    int vertices() const { return vertices_; }
    int faces() const { return faces_; }
    bool matches_announced_counts() const {
        return vertices_ == announced_.vertices && faces_ == announced_.polygons;
    }

    // The faces that the scale collapsed to fewer than three distinct points.
    const plg::CollapsedPolygons &shape() const { return shape_; }

    // Writes the header line with the counts held, then the lines.
    void write(plg::TextWriter &plg);

  private:
    std::string name_;
    MeshCounts announced_;
    int vertices_ = 0;
    int faces_ = 0;
    plg::CollapsedPolygons shape_;
    plg::StringSink text_;
    plg::TextWriter lines_;
};

} // namespace kestrio
