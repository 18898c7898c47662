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
// lines that follow it (whatever its "Tri-mesh" line announces).
std::vector<plg::ObjectCounts> count_mesh_lines(plg::TextReader &scene);

// Converts the scene's lines into PLG text, asking `materials` for each
// face's surface code; `found` is what the first look counted. Messages go to
// `messages`.
void convert_scene_lines(plg::TextReader &scene, const std::string &scene_name,
                         const std::vector<plg::ObjectCounts> &found, plg::TextWriter &plg,
                         plg::TextWriter &messages, MaterialDatabase &materials, float scale);

} // namespace kestrio
