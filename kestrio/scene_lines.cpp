/*
 * Picks values out of single scene lines by searching for labels or splitting at colons; no state
 * is kept between calls. Missing or unreadable numbers become 0 instead of an error. The text
 * results are views into the caller's line, so they last only as long as its characters do.
 */
#include "kestrio/scene_lines.hpp"

#include "plg/numbers.hpp"

namespace kestrio {

namespace {

// The text after the first occurrence of `label` (letters compared exactly),
// or nothing when the label is missing: a missing field reads as 0.
std::string_view after_label(std::string_view line, std::string_view label) {
    auto at = line.find(label);
    return at == std::string_view::npos ? std::string_view{} : line.substr(at + label.size());
}

float real_after(std::string_view line, std::string_view label) {
    plg::LineCursor cursor(after_label(line, label));
    return plg::read_real<float>(cursor).value_or(0.0f);
}

std::int64_t integer_at(std::string_view text) {
    plg::LineCursor cursor(text);
    return plg::read_integer(cursor).value_or(0);
}

} // namespace

std::string_view colon_field(std::string_view line, int index) {
    std::size_t pos = 0;
    for (int field = 0;; ++field) {
        // For "a::b" and index 1, field 0 ends at position 1, both colons are skipped here and "b"
        // is returned.
        pos = line.find_first_not_of(':', pos);
        if (pos == std::string_view::npos)
            return {};
        std::size_t end = line.find(':', pos);
        if (end == std::string_view::npos)
            end = line.size();
        if (field == index)
            return line.substr(pos, end - pos);
        pos = end;
    }
}

namespace {

std::string_view without_blanks_around(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string_view object_name_of(std::string_view line) {
    std::string_view name = colon_field(line, 1);
    const std::size_t first = name.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : name.substr(first);
}

std::string_view material_of(std::string_view line) {
    // Without a colon, find gives npos, and adding 1 wraps to 0, so the whole line is taken.
    std::string_view name = without_blanks_around(line.substr(line.find(':') + 1));
    // The length test keeps a lone quote, which is both front and back, from being stripped as a
    // pair.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

MeshCounts mesh_counts_of(std::string_view line) {
    return {plg::low16(integer_at(colon_field(line, 1))),
            plg::low16(integer_at(colon_field(line, 2)))};
}

SceneVertex vertex_of(std::string_view line) {
    return {real_after(line, "X:"), real_after(line, "Y:"), real_after(line, "Z:")};
}

SceneFace face_of(std::string_view line) {
    SceneFace face{integer_at(after_label(line, "A:")), integer_at(after_label(line, "B:")),
                   integer_at(after_label(line, "C:")), std::nullopt};
    // after_label returns empty text for a missing label too; this search tells the cases apart,
    // so "Mtl:" at the line's end gives an empty name, not nullopt.
    if (line.find("Mtl:") != std::string_view::npos)
        face.material = after_label(line, "Mtl:");
    return face;
}

} // namespace kestrio
