// The material database: material names and their surface codes, loaded from
// material.def and grown by asking the user about each new material, which is
// added to material.def as soon as it is answered.
#pragma once

#include "kestrio/console.hpp"
#include "kestrio/material_dialogue.hpp"
#include "kestrio/material_file.hpp"
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrio {

// What is printed when material.def cannot be written.
extern const char *const save_failure_message;

class MaterialDatabase {
  public:
    // Reaching this many entries ends the run, so at most one less are ever kept.
    static constexpr std::size_t capacity = 100;

    MaterialDatabase(std::string path, plg::TextWriter &out, Console &console)
        : path_(std::move(path)), out_(out), dialogue_(out, console) {}

    // Fills the table from the database file; a missing file starts it empty.
    // Ends the run (plg::RunFailure) when the file holds `capacity` entries or more.
    void load_material_database();
    // Reads the "NAME CODE" lines; a line that is neither that, blank nor a
    // comment is reported with its number and passed over.
    void read_entries(plg::TextReader &in);

    // The code of a material, asking the user when the name is new and adding
    // the answer to the database file at once. Ends the run when the input
    // ends at a prompt or the table becomes full.
    std::uint16_t material_surface_code(std::string_view name);

    // Adds the answers that could not be added when they were given (the file
    // could not be written) to the database file; false when it still cannot be.
    bool save_unsaved_materials();

    std::size_t size() const { return table_.size(); }

  private:
    std::string path_;
    plg::TextWriter &out_;
    MaterialDialogue dialogue_;
    std::vector<Material> table_;
    std::vector<Material> unsaved_;
    // The material looked up last. Its first name holds blanks, which no name
    // looked up ever does, so it matches nothing.
    std::string cache_name_ = "Oy Oy Oy";
    std::uint16_t cache_code_ = 0;
};

} // namespace kestrio
