// The lines of a PLG file that carry data: a "#" or "*" starts a comment
// that runs to the end of its line, and a line left empty by that is skipped.
// Every line read is counted, skipped ones included. jointex and plgview read
// PLG through here.
#pragma once

#include "plg/text_input.hpp"

#include <cstdint>
#include <string_view>

namespace plg {

class UsefulLineReader {
  public:
    explicit UsefulLineReader(TextReader &in) : in_(in) {}

    // The next useful line, its comment cut off. False when the input ends
    // first. A line of blanks is useful. The line views the reader's buffer
    // and stays valid until the next call.
    bool next(std::string_view &line);
    // Lines read so far: the number of the last line read, 0 before any.
    std::int64_t line_number() const { return count_; }

  private:
    TextReader &in_;
    std::int64_t count_ = 0;
};

} // namespace plg
