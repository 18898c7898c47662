// The strict reader of PLG files: every object of a file, with integer
// coordinates, by the rules of the suite's own reader (comments cut at "#" or
// "*", codes, vertex counts and indices in decimal, octal or hexadecimal),
// and with the negative decimal form of codes from 0x8000 up accepted.
//
// A line that is no header, vertex or polygon line where one of them must
// stand ends the reading. Counts that do not match the lines do not: the
// header's counts are followed while the lines agree with them, and where a
// line shows that they do not (a polygon line among the vertices, a header
// among the polygons, more vertex or polygon lines than announced, the end of
// the input) the lines win. The objects then hold what the lines hold beside
// the counts announced, for a checker to report.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/text_input.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plg {

// A line that stops the reading; `line()` is its number (the number of lines
// read when the input holds no object at all).
class PlgReadError : public std::runtime_error {
  public:
    PlgReadError(std::int64_t line, const std::string &message)
        : std::runtime_error(message), line_(line) {}
    std::int64_t line() const { return line_; }

  private:
    std::int64_t line_;
};

// Every object of the input, in order. Throws PlgReadError.
std::vector<Object> read_plg_strictly(TextReader &in);

} // namespace plg
