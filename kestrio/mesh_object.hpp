// One triangle mesh of a scene as it is written to the PLG file. Its header
// line gives the numbers of vertex and face lines that a first look at the
// scene found for it, whatever its "Tri-mesh" line announced; its lines then
// follow as they are converted.
#pragma once

#include "kestrio/scene_lines.hpp"
#include "plg/collapsed_polygons.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kestrio {

// The vertex and face lines of a mesh, as found.
struct LineCounts {
    int vertices = 0;
    int faces = 0;
    bool operator==(const LineCounts &) const = default;
};

class MeshObject {
  public:
    // Writes the header line. The name is shared, not copied: an object's
    // name may be as long as a line.
    MeshObject(std::shared_ptr<const std::string> name, LineCounts found, plg::TextWriter &plg);
    MeshObject(const MeshObject &) = delete;
    MeshObject &operator=(const MeshObject &) = delete;

    void add_vertex(std::int32_t x, std::int32_t y, std::int32_t z);
    void add_face(std::uint16_t code, std::int16_t a, std::int16_t b, std::int16_t c);

    const std::string &name() const { return *name_; }
    LineCounts found() const { return found_; }
    LineCounts written() const { return written_; }
    // The faces that the scale collapsed to fewer than three distinct points.
    const plg::CollapsedPolygons &shape() const { return shape_; }

  private:
    std::shared_ptr<const std::string> name_;
    LineCounts found_;
    LineCounts written_;
    plg::CollapsedPolygons shape_;
    plg::TextWriter &plg_;
};

} // namespace kestrio
