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
#include <unordered_map>
#include <vector>

namespace kestrio {

class MaterialDatabase {
  public:
    // Reaching this many distinct names ends the run, so at most one less are
    // ever kept.
    static constexpr std::size_t capacity = 100;

    MaterialDatabase(std::string path, plg::TextWriter &out, Console &console)
        : path_(std::move(path)), out_(out), dialogue_(out, console) {}

    // Fills the table from the database file; a missing file starts it empty.
    // Ends the run (plg::RunFailure) when the file cannot be read, or holds
    // `capacity` distinct names or more.
    void load_material_database();
    // Reads the "NAME CODE" pairs; of a name given twice the first counts. A
    // name without a code is reported with its line number and the rest of
    // its line passed over; so is a last line without a line end, which a
    // run stopped while it wrote may have cut short.
    void read_entries(plg::TextReader &in);

    // The code of a material, asking the user when the name is new and adding
    // the answer to the database file at once. Ends the run when the input
    // ends at a prompt, or the table or the file becomes full.
    std::uint16_t material_surface_code(std::string_view name);

    enum class Saved { all, not_written, file_full };
    // Adds the answers that are not in the database file yet (it could not be
    // written when they were given) to it.
    Saved save_unsaved_materials();
    // What to say when the answers could not all be saved: why the file could
    // not be written, or that it is full.
    std::string unsaved_message(Saved saved) const;

    std::size_t size() const { return codes_.size(); }

  private:
    std::string path_;
    plg::TextWriter &out_;
    MaterialDialogue dialogue_;
    // The code of each name, by folded name.
    std::unordered_map<std::string, std::uint16_t> codes_;
    std::vector<Material> unsaved_;
    std::string save_error_; // why the file could not be written, the last time
    // The material looked up last. Its first name holds blanks, which no name
    // looked up ever does, so it matches nothing.
    std::string cache_name_ = "Oy Oy Oy";
    std::uint16_t cache_code_ = 0;
};

} // namespace kestrio
