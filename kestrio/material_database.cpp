#include "kestrio/material_database.hpp"

#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"

namespace kestrio {

// Split so that "??!" is not read as a trigraph.
const char *const save_failure_message = "KerWham! Could not save material database!!?"
                                         "?!!\n";

void MaterialDatabase::load_material_database() {
    auto file = plg::FileSource::open(path_);
    if (!file) {
        out_ << "\nNo material database exist - new created!";
        return;
    }
    plg::TextReader in(*file);
    read_entries(in);
}

void MaterialDatabase::read_entries(plg::TextReader &in) {
    MaterialPairs pairs(in);
    Material material;
    for (MaterialPairs::Result read; (read = pairs.next(material)) != MaterialPairs::end;) {
        if (read == MaterialPairs::unreadable) {
            out_ << "\nWarning: line " << pairs.line() << " of " << path_
                 << ": a material name without a decimal code after it; the rest of the line is "
                    "passed over";
            continue;
        }
        table_.push_back(material);
        if (table_.size() >= capacity)
            fail(status_failed, "KerWham!\a Oh no!\a Please!\a Spare me this!\a Oh Oh!\a"
                                "MATERIALS.DEF has more than " +
                                    std::to_string(capacity) + " materials!");
    }
}

std::uint16_t MaterialDatabase::material_surface_code(std::string_view name) {
    if (equal_ignoring_case(name, cache_name_))
        return cache_code_;
    for (const Material &material : table_) {
        if (equal_ignoring_case(name, material.name)) {
            cache_name_.assign(name);
            cache_code_ = material.code;
            return material.code;
        }
    }
    cache_name_.assign(name);
    cache_code_ = dialogue_.ask_surface_code(name);
    // The answers given before this one are kept; this one is not.
    if (table_.size() + 1 >= capacity)
        fail(status_failed, "KerWham!\a Oh no! Repent!\a The end is near!\a"
                            "You have tried to make more than " +
                                std::to_string(capacity) + " materials!");
    table_.push_back(Material{std::string(name), cache_code_});
    unsaved_.push_back(table_.back());
    save_unsaved_materials();
    return cache_code_;
}

bool MaterialDatabase::save_unsaved_materials() {
    if (unsaved_.empty())
        return true;
    std::string error;
    if (!append_materials(path_, unsaved_, error))
        return false;
    unsaved_.clear();
    return true;
}

} // namespace kestrio
