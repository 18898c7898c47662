#include "jointex/useful_lines.hpp"

#include <cstring>

namespace jointex {

namespace {

// True when one of the eight bytes of `word` is zero.
bool has_zero_byte(std::uint64_t word) {
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

// The line up to its first "#" or "*". Eight bytes at a time up to the word
// that holds one: most lines hold none, and this is the one pass over them.
std::string_view without_comment(std::string_view line) {
    constexpr std::uint64_t hashes = 0x2323232323232323u, stars = 0x2A2A2A2A2A2A2A2Au;
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= line.size(); i += 8) {
        std::memcpy(&word, line.data() + i, 8);
        if (has_zero_byte(word ^ hashes) || has_zero_byte(word ^ stars))
            break;
    }
    for (; i < line.size(); ++i)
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
