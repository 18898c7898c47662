// The scene reader: each keyword line of a 3D Studio ASCII scene, in turn,
// becomes PLG text (a header line per mesh, a vertex line per vertex, a
// polygon line per face) or a message; lights and cameras are passed over.
// The scene is read twice: first to count each mesh's lines, then to convert.
#pragma once

#include "kestrio/material_database.hpp"
#include "plg/object_writer.hpp"
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <string>
#include <vector>

namespace kestrio {

// A first look at the scene: the vertex and face lines of each mesh, in the
// order of the scene, so that each PLG header can give the counts of the
// lines that follow it (whatever its "Tri-mesh" line announces), and an
// object too large for one PLG object is known before its header is due.
struct SceneLook {
    std::vector<plg::ObjectCounts> meshes;
    // The first vertex line that follows a face line of its mesh, 0 for none:
    // PLG lists an object's vertices before its polygons.
    long vertex_after_face = 0;
};
SceneLook look_at_scene(plg::TextReader &scene);

// Converts the scene's lines into PLG text, asking `materials` for each
// face's surface code; `found` is what the first look counted. Messages go to
// `messages`.
void convert_scene_lines(plg::TextReader &scene, const std::string &scene_name,
                         const std::vector<plg::ObjectCounts> &found, plg::TextWriter &plg,
                         plg::TextWriter &messages, MaterialDatabase &materials, float scale);

} // namespace kestrio
