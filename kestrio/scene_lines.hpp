// The values that the keyword lines of a 3D Studio ASCII scene carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrio {

// Field `index` (from 0) of a line split at colons, as a tokenizer with the
// delimiter ":" finds them: runs of colons separate fields, and leading colons
// start none. Empty when the line has fewer fields.
std::string_view colon_field(std::string_view line, int index);

// The name of a "Named object:" line: its second field, less the blanks
// directly after the colon.
std::string_view object_name_of(std::string_view line);

// The material of a "Material:" line: the text after the colon without the
// blanks around it, and without one pair of double quotes around it.
std::string_view material_of(std::string_view line);

struct MeshCounts {
    std::int16_t vertices;
    std::int16_t polygons;
};
// The counts of a "Tri-mesh" line: the numbers that begin its second and third fields.
MeshCounts mesh_counts_of(std::string_view line);

struct SceneVertex {
    float x, y, z;
};
// The reals after the first "X:", "Y:" and "Z:" of a vertex line.
SceneVertex vertex_of(std::string_view line);

struct SceneFace {
    // The numbers as read; each names the vertex of its low 16 bits.
    std::int64_t a, b, c;
    // Everything after the first "Mtl:", as it stands; empty when the line has no "Mtl:".
    std::optional<std::string_view> material;
};
// The indices after the first "A:", "B:" and "C:" of a face line, and its material.
SceneFace face_of(std::string_view line);

} // namespace kestrio
