#include "jointex/useful_lines.hpp"

namespace jointex {

namespace {

// The line up to its first "#" or "*". One pass over the characters: a
// search for a set of characters would look each one up in the set.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' || line[i] == '*')
            return line.substr(0, i);
    return line;
}

} // namespace

bool UsefulLineReader::next(std::string_view &line) {
    std::string_view text;
    while (in_.view_line(text)) {
        ++count_;
        text = without_comment(text);
        if (!text.empty()) {
            line = text;
            return true;
        }
    }
    return false;
}

} // namespace jointex
