// material.def on disk: "NAME CODE" pairs, one line per material as kestrio
// writes them. Lines whose first character that is not a blank is '#' are
// comments. The file is never rewritten from the table: a run appends the
// materials it added, and every byte already in the file stays.
#pragma once

#include "plg/text_input.hpp"

#include <cstdint>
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
};

// Appends a "NAME CODE" line for each material that the file does not hold
// by the time of saving (names compared ignoring letter case), in order. The
// file is locked while it is read, extended in a temporary file and renamed
// into place, so that runs saving at once lose no material. False, with
// `error` set, when the file cannot be written.
bool append_materials(const std::string &path, const std::vector<Material> &materials,
                      std::string &error);

} // namespace kestrio
