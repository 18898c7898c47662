// The material database: material names and their surface codes, loaded from
// material.def, grown by asking the user about each new material; the new
// materials are added to material.def when the run ends, however it ends.
#pragma once

#include "kestrio/console.hpp"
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

// The fifteen base colours, as shown before a base colour is asked for.
void print_colour_list(plg::TextWriter &out);

// The surface code for a new material: key F takes the first number as the
// whole code; M, G and any other key make metal, glass and cosine codes from
// the base colour (its low four bits) and the low byte of the second number.
std::uint16_t compose_material_code(unsigned char key, std::int64_t first, std::int64_t second);

class MaterialDatabase {
  public:
    // Reaching this many entries ends the run, so at most one less are ever kept.
    static constexpr std::size_t capacity = 100;

    MaterialDatabase(std::string path, plg::TextWriter &out, Console &console)
        : path_(std::move(path)), out_(out), console_(console) {}

    // Fills the table from the database file; a missing file starts it empty.
    // Ends the run (plg::RunFailure) when the file holds `capacity` entries or more.
    void load_material_database();
    // Reads the "NAME CODE" lines; a line that is neither that, blank nor a
    // comment is reported with its number and passed over.
    void read_entries(plg::TextReader &in);

    // The code of a material, asking the user when the name is new. Ends the
    // run when the input ends at a prompt or the table becomes full.
    std::uint16_t material_surface_code(std::string_view name);

    // Adds the materials that this run added to the database file (nothing is
    // written when there are none); false when the file cannot be written.
    bool save_new_materials();
    // The materials added in this run, in order.
    std::vector<Material> new_materials() const;

    std::size_t size() const { return table_.size(); }

  private:
    using Entry = Material;

    std::uint16_t ask_surface_code(std::string_view name);
    std::int64_t ask_number(const char *prompt, std::string_view name);
    [[noreturn]] void end_of_input_at_prompt(std::string_view name);

    std::string path_;
    plg::TextWriter &out_;
    Console &console_;
    std::vector<Entry> table_;
    std::size_t loaded_ = 0; // the entries before this one come from the file
    // The material looked up last. Its first name holds blanks, which no name
    // looked up ever does, so it matches nothing.
    std::string cache_name_ = "Oy Oy Oy";
    std::uint16_t cache_code_ = 0;
};

} // namespace kestrio
