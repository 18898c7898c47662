// The useful lines of a PLG object: cut at the first "#" or "*", and skipped
// when nothing is left, whatever the line's length and wherever the comment
// character stands.

#include "plg/plg_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines are kept as copies, so they stay valid after the source and the reader are gone.
struct Read {
    std::vector<std::string> lines;
    std::int64_t lines_counted = 0;
};

Read useful_lines_of(const std::string &text) {
    plg::MemorySource source(text);
    plg::TextReader in(source);
    plg::UsefulLineReader reader(in);
    Read read;
    for (std::string_view line; reader.next(line);)
        read.lines.emplace_back(line);
    // The count takes in skipped lines too: "#aa" and "last" give one useful line but a count of
    // 2.
    read.lines_counted = reader.line_number();
    return read;
}

TEST(UsefulLines, CommentCharacterAtEveryPlace) {
    // Lengths up to 40 pass 8, 16 and 32, so a search working in blocks of such sizes would meet
    // the mark both inside a block and in the shorter tail.
    for (std::size_t length = 1; length <= 40; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (char mark : {'#', '*'}) {
                std::string line(length, 'a');
                line[at] = mark;
                const Read read = useful_lines_of(line + "\nlast\n");
                // With the mark at index 0 nothing is left, so the line is skipped; "aa#a" gives
                // "aa".
                const std::vector<std::string> expected =
                    at == 0 ? std::vector<std::string>{"last"}
                            : std::vector<std::string>{line.substr(0, at), "last"};
                ASSERT_EQ(read.lines, expected) << line;
                ASSERT_EQ(read.lines_counted, 2) << line;
            }
}

TEST(UsefulLines, LinesWithoutCommentsAreWhole) {
    for (std::size_t length = 0; length <= 40; ++length) {
        // Blanks count as content: a line of spaces comes back whole, and only the empty one is
        // skipped. The last line has no line break and must still be returned.
        const std::string line(length, ' ');
        const Read read = useful_lines_of(line + "\n1 2 3");
        const std::vector<std::string> expected = length == 0
                                                      ? std::vector<std::string>{"1 2 3"}
                                                      : std::vector<std::string>{line, "1 2 3"};
        ASSERT_EQ(read.lines, expected) << length;
    }
}

} // namespace
