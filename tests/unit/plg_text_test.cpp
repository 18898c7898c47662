/*
 * Checks the text reader and writer against the DOS conventions for text. Most reader tests put a
 * TextReader over a source, pull lines, views or chunks until a call returns false, and compare
 * what was collected. One test with random text compares the reader with a simple model that
 * applies the same rules to the whole text at once. The writer tests go the other way: text passes
 * through a TextWriter into a sink, and the sink's text or the writer's error state is examined.
 */
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include "tests/unit/trickling_source.hpp"
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string &text) {
    plg::MemorySource source(text);
    plg::TextReader reader(source);
    std::vector<std::string> lines;
    std::string line;
    while (reader.read_line(line))
        lines.push_back(line);
    return lines;
}

TEST(TextReader, DosRulesOnInput) {
    using L = std::vector<std::string>;
    EXPECT_EQ(lines_of(""), L{});
    EXPECT_EQ(lines_of("a\r\nb\r\n"), (L{"a", "b"}));
    // A carriage return is dropped wherever it stands, not only before a line feed.
    EXPECT_EQ(lines_of("a\rb\r\r\nc"), (L{"ab", "c"}));
    EXPECT_EQ(lines_of("last"), L{"last"});
    EXPECT_EQ(lines_of("\n\n"), (L{"", ""}));
    EXPECT_EQ(lines_of("one\ntw\x1Ao\nthree\n"), (L{"one", "tw"}));
    // The literal is split because a hex escape takes every hex digit that follows: the "af" of
    // "after" would become part of it.
    EXPECT_EQ(lines_of("\x1A"
                       "after"),
              L{});
    // The length is given because a plain C string would end at the NUL; the reader has to treat
    // that byte as ordinary text.
    EXPECT_EQ(lines_of(std::string("n\0l\n", 4)), L{std::string("n\0l", 3)});
}

// The DOS rules applied to the whole text at once: up to a Ctrl-Z, without
// carriage returns, split at line feeds.
std::vector<std::string> expected_lines(std::string text) {
    // Without a Ctrl-Z, find gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('\x1A'));
    std::erase(text, '\r');
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a line feed ends at the size of the text. A final line feed adds no
        // empty line: for "a\n", end is 1 and start becomes 2, the size, so the loop stops.
        std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A source that hands out its bytes in the pieces given, one piece a read.
class PiecewiseSource final : public plg::ByteSource {
  public:
    explicit PiecewiseSource(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override {
        if (next_ == pieces_.size())
            return 0;
        // A piece must not be empty, since 0 means the end of input, nor longer than n, since
        // next_ has already moved on and the rest would be lost.
        const std::string &piece = pieces_[next_++];
        const std::size_t count = std::min(n, piece.size());
        std::copy_n(piece.data(), count, buf);
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

TEST(TextReader, CtrlZEndsTheInputEvenWhenMoreComesInALaterRead) {
    PiecewiseSource source({"a\x1A", "b\n"});
    plg::TextReader reader(source);
    std::string line;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "a");
    EXPECT_FALSE(reader.read_line(line));
}

TEST(TextReader, RandomTextInRandomPieces) {
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = random() % 2000;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = random() % 100;
            // Ctrl-Z comes only in every fourth round. At one character in a hundred it would
            // otherwise cut most texts short and leave their later parts untested.
            text += pick < 8                       ? '\r'
                    : pick < 12                    ? '\n'
                    : pick == 12 && round % 4 == 0 ? '\x1A'
                                                   : 'a' + pick % 26;
        }
        const std::vector<std::string> expected = expected_lines(text);
        std::vector<std::string> copied, viewed;
        // Reading uses a source up, so each reader gets its own, built from the same arguments.
        TricklingSource copy_source(text, round, 100), view_source(text, round, 100);
        plg::TextReader copy_reader(copy_source), view_reader(view_source);
        for (std::string line; copy_reader.read_line(line);)
            copied.push_back(line);
        // Each view is copied into a string before the next call, so the comparison does not
        // depend on how long a view stays valid.
        for (std::string_view line; view_reader.view_line(line);)
            viewed.emplace_back(line);
        ASSERT_EQ(copied, expected) << "round " << round;
        ASSERT_EQ(viewed, expected) << "round " << round;
    }
}

TEST(TextReader, EmptyViewWithoutStorage) {
    // A default string_view has a null data pointer as well as length 0.
    plg::MemorySource source{std::string_view()};
    plg::TextReader reader(source);
    std::string line = "kept";
    EXPECT_FALSE(reader.read_line(line));
    EXPECT_EQ(line, "kept");
}

TEST(TextReader, LongLinesAreWhole) {
    std::string longline(300000, 'x');
    auto lines = lines_of(longline + "\r\n" + longline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longline);
    EXPECT_EQ(lines[1], longline);
}

TEST(TextReader, NoLineLeavesTheBufferAsItWas) {
    plg::MemorySource source("only\n");
    plg::TextReader reader(source);
    std::string line;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_FALSE(reader.read_line(line));
    EXPECT_EQ(line, "only");
}

TEST(TextReader, ChunksLikeFgets) {
    plg::MemorySource source("abcdef\r\ng\n\nlast");
    plg::TextReader reader(source);
    std::string chunk;
    std::vector<std::string> chunks;
    // The limit counts characters handed out: unlike with fgets, no place goes to a terminator, so
    // 4 gives "abcd". The line feed is kept, which tells a finished line from a piece of one.
    while (reader.read_chunk(chunk, 4))
        chunks.push_back(chunk);
    EXPECT_EQ(chunks, (std::vector<std::string>{"abcd", "ef\n", "g\n", "\n", "last"}));
}

TEST(TextReader, RewindStartsAgain) {
    plg::MemorySource source("1 2\r\n");
    plg::TextReader reader(source);
    std::string line;
    // This uses up the only line, so the later read can succeed only if rewind really went back.
    reader.read_line(line);
    ASSERT_TRUE(reader.rewind());
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "1 2");
}

TEST(TextWriter, LineFeedsBecomeCrLf) {
    plg::StringSink sink;
    {
        // Nothing flushes here: the end of the inner scope destroys the writer, which must deliver
        // what it still holds before the sink is examined.
        plg::TextWriter out(sink);
        out << "a\nb" << '\n' << -12 << ' ' << 7L << "\n\n";
    }
    EXPECT_EQ(sink.text, "a\r\nb\r\n-12 7\r\n\r\n");
}

class FailingSink : public plg::ByteSink {
  public:
    bool write(const char *, std::size_t) override {
        // Sets errno as a failing system write does, so that the test can find the same number in
        // the writer.
        errno = ENOSPC;
        return false;
    }
};

TEST(TextWriter, AFailedWriteIsRemembered) {
    FailingSink sink;
    plg::TextWriter out(sink);
    out << "x\n";
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error_number(), ENOSPC);
    out << "more";
    EXPECT_FALSE(out.flush());
}

} // namespace
