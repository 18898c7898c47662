// material.def on disk: one "NAME CODE" line per material. Lines whose first
// character that is not a blank is '#' are comments. The file is never
// rewritten from the table: a run appends the materials it added, and every
// byte already in the file stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrio {

struct Material {
    std::string name;
    std::uint16_t code;
};

// One line of material.def.
struct MaterialLine {
    enum Kind { material, blank_or_comment, unreadable } kind;
    std::string_view name;
    std::uint16_t code = 0;
};
MaterialLine parse_material_line(std::string_view line);

// Appends a "NAME CODE" line for each material that the file does not hold
// by the time of saving (names compared ignoring letter case), in order. The
// file is locked while it is read, extended in a temporary file and renamed
// into place, so that runs saving at once lose no material. False, with
// `error` set, when the file cannot be written.
bool append_materials(const std::string &path, const std::vector<Material> &materials,
                      std::string &error);

} // namespace kestrio
