// material.def on disk: "NAME CODE" pairs, one line per material as kestrio
// writes them. Lines whose first character that is not a blank is '#' are
// comments. The file is never rewritten: a run appends the lines of the
// materials it added to the file itself, under a lock, and every byte
// already in it stays, as do its owner, group, mode, ACLs and links.
#pragma once

#include "plg/text_input.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrio {

struct Material {
    std::string name;
    std::uint16_t code;
};

// material.def read as a stream of "NAME CODE" pairs: any number on a line,
// and a name whose code stands on a later line pairs with it. A name is a run
// of characters that are not white space, the code a decimal integer, of
// which the low 16 bits are used. A line whose first character that is not a
// blank is '#' is a comment.
class MaterialPairs {
  public:
    explicit MaterialPairs(plg::TextReader &in) : in_(in) {}

    enum Result { pair, unreadable, end };
    // The next pair into `material`. `unreadable` when a name has no decimal
    // code after it: line() then gives the name's line, and reading goes on
    // at the line after it.
    Result next(Material &material);
    long line() const { return failed_line_; }
    // Once the end is reached: the number of the last line when it holds
    // data but ends without a line end, as a line cut short does; else 0.
    long unended_line() const { return unended_line_; }

  private:
    bool next_data_line();
    // Moves to the next word, on this line or a later data line; false at the end.
    bool at_word();
    std::string_view word();

    plg::TextReader &in_;
    std::string line_;
    std::size_t pos_ = 0;
    long number_ = 0;
    long failed_line_ = 0;
    long unended_line_ = 0;
};

// The name with the letters A to Z in lower case: names that are equal
// ignoring letter case have the same folded name.
std::string folded_name(std::string_view name);

// How a material name must be written to read back as itself: one word
// (white space becomes "_") that begins no comment (a leading "#" becomes
// "_"). An empty name is NO_MATERIAL.
void make_material_name(std::string_view text, std::string &name);

// What saving found in the file.
struct SaveOutcome {
    // A material that the file held by then under another code (another run
    // saved it meanwhile): the file keeps its code.
    struct Conflict {
        std::string name;
        std::uint16_t saved_code;
        std::uint16_t used_code;
    };
    std::vector<Conflict> saved_meanwhile;
    // The materials from this one on were not saved: with them the file would
    // hold the limit of distinct names.
    std::size_t first_not_saved;
    bool full() const { return first_not_saved != npos; }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

// Appends a "NAME CODE" line for each material that the file does not hold
// by the time of saving (names compared ignoring letter case), in order, in
// one write, while the file holds fewer than `limit` distinct names with it.
// The file is locked while it is read and extended, so that runs saving at
// once lose no material and count the names the others saved. A file cut
// short by a write that failed is cut back to what it held. False, with
// `error` set, when the file cannot be read or written; nothing is added then.
bool append_materials(const std::string &path, std::span<const Material> materials,
                      std::size_t limit, SaveOutcome &outcome, std::string &error);

} // namespace kestrio
