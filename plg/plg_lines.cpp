#include "plg/plg_lines.hpp"

#include <cstring>

namespace plg {

namespace {

// True when one of the eight bytes of `word` is zero.
bool has_zero_byte(std::uint64_t word) {
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

bool holds_comment_character(const char *eight_bytes) {
    constexpr std::uint64_t hashes = 0x2323232323232323u, stars = 0x2A2A2A2A2A2A2A2Au;
    std::uint64_t word;
    std::memcpy(&word, eight_bytes, 8);
    return has_zero_byte(word ^ hashes) || has_zero_byte(word ^ stars);
}

// The line up to its first "#" or "*". Eight bytes at a time, the last eight
// overlapping the word before them, up to the word that holds one: most
// lines hold none, and this is the one pass over them.
std::string_view without_comment(std::string_view line) {
    std::size_t i = 0;
    if (line.size() >= 8) {
        while (i + 8 <= line.size() && !holds_comment_character(line.data() + i))
            i += 8;
        if (i == line.size() ||
            (i + 8 > line.size() && !holds_comment_character(line.data() + line.size() - 8)))
            return line;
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

} // namespace plg
