// The scene reader: each keyword line of a 3D Studio ASCII scene, in turn,
// becomes PLG text (a header line per mesh, a vertex line per vertex, a
// polygon line per face) or a message; lights and cameras are passed over.
#pragma once

#include "kestrio/material_database.hpp"
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <string>

namespace kestrio {

// Converts the scene's lines into PLG text, asking `materials` for each
// face's surface code. Messages go to `messages`.
void convert_scene_lines(plg::TextReader &scene, const std::string &scene_name,
                         plg::TextWriter &plg, plg::TextWriter &messages,
                         MaterialDatabase &materials, float scale);

} // namespace kestrio
