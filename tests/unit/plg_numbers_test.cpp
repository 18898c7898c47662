/*
 * Checks the number and word readers of plg, on a plg::LineCursor over a whole text and on a
 * plg::TextReader over a stream. The tests look at the value and often also at the position left
 * behind, because callers go on reading from there. Fixed tables cover notation, rounding and
 * range; random texts compare the quick path with from_chars, and the stream with the cursor. The
 * random generators have fixed seeds, so a run can be repeated. The integer readers differ by
 * policy type: plain decimal, base chosen by prefix, and a strict form of each.
 */
#include "plg/numbers.hpp"
#include "plg/text_input.hpp"

#include "tests/unit/trickling_source.hpp"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct RealCase {
    const char *text;
    double value;    // expected value (compared after rounding to the reader's type)
    std::size_t end; // reading position afterwards
};

// Reading stops at the last character that completes a number. An exponent without digits is left
// unread, so "1.5e+" gives 1.5 and ends at 3, and "0x10" gives 0 and ends before the x. White
// space in front is skipped and counts in the position.
TEST(ReadReal, DecimalNotationOnly) {
    const RealCase cases[] = {
        {"1.5", 1.5, 3},  {"  -2.25x", -2.25, 7}, {"+3", 3, 2},  {".5", 0.5, 2},    {"5.", 5, 2},
        {"1e3", 1000, 3}, {"1E-2z", 0.01, 4},     {"1e", 1, 1},  {"1.5e+", 1.5, 3}, {"2e-x", 2, 1},
        {"7cm", 7, 1},    {"0x10", 0, 1},         {"1,5", 1, 1}, {"\t\n 4", 4, 4},  {"-0", -0.0, 2},
    };
    for (const auto &c : cases) {
        plg::LineCursor cursor(c.text);
        auto value = plg::read_real<double>(cursor);
        ASSERT_TRUE(value) << c.text;
        // This comparison takes -0 and 0 as equal; the sign of zero is checked by the bitwise
        // comparison in expect_same_as_from_chars.
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(cursor.position(), c.end) << c.text;
    }
}

TEST(ReadReal, NoNumberGivesNothing) {
    // At least one digit must come before any exponent, and it must follow the sign directly.
    // std::from_chars would accept "inf" and "nan", so the reader has to keep them out itself.
    for (const char *text : {"", "   ", "abc", "inf", "nan", "-", "+.", ".", "e5", "- 1"}) {
        plg::LineCursor cursor(text);
        EXPECT_FALSE(plg::read_real<float>(cursor)) << text;
    }
}

TEST(ReadReal, SingleIsRoundedOnceFromTheText) {
    // Rounding the text to double and then to float would give the wrong
    // neighbour for this value; reading straight to float gives the right one.
    const char *text = "1.00000005960464477539062500001";
    plg::LineCursor cursor(text);
    EXPECT_EQ(*plg::read_real<float>(cursor), std::nextafter(1.0f, 2.0f));
    // The double nearest this text is exactly 1 + 2^-24, halfway between 1 and the next float, 1 +
    // 2^-23. The tie goes to the even neighbour, so this route gives 1.
    EXPECT_NE(static_cast<float>(std::stod(text)), std::nextafter(1.0f, 2.0f));

    plg::LineCursor tenth("0.1");
    EXPECT_EQ(*plg::read_real<float>(tenth), 0.1f);
    plg::LineCursor tenth_double("0.1");
    EXPECT_EQ(*plg::read_real<double>(tenth_double), 0.1);
}

TEST(ReadReal, OutOfRangeGoesToInfinityOrZero) {
    // The largest float is about 3.4e38, so 1e39 is infinite. An exponent of twelve digits must
    // not wrap to a small one. 1e-40 is below the smallest normal float but must survive as a
    // subnormal instead of becoming 0.
    struct {
        const char *text;
        float value;
    } cases[] = {{"1e39", std::numeric_limits<float>::infinity()},
                 {"-1e39", -std::numeric_limits<float>::infinity()},
                 {"123456789e999999999999", std::numeric_limits<float>::infinity()},
                 {"1e-50", 0.0f},
                 {"0.0000000000000000000000000000000000000000000001", 0.0f},
                 {"1e-40", 1e-40f}};
    for (const auto &c : cases) {
        plg::LineCursor cursor(c.text);
        EXPECT_EQ(*plg::read_real<float>(cursor), c.value) << c.text;
    }
}

// Reals with few digits take a shortcut past from_chars; the value must be
// the same, bit for bit, for float and double.
template <class Real> void expect_same_as_from_chars(const std::string &text) {
    plg::LineCursor cursor(text);
    const auto value = plg::read_real<Real>(cursor);
    ASSERT_TRUE(value) << text;
    // convert_real takes the text as a whole, so callers pass a bare number with no blanks or
    // trailing characters.
    const Real expected = plg::detail::convert_real<Real>(text);
    // Comparing bytes tells -0 from 0, which == would not.
    EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0)
        << text << " read " << *value << ", from_chars " << expected;
}

TEST(ReadReal, ShortcutMatchesFromChars) {
    // Halfway between two floats: 2^24 + 1, 2^23 + 0.5, 2^-1 + 2^-25 (a
    // double once divided), and a double that rounds to such a float halfway.
    for (const char *text :
         {"16777217", "8388608.5", "33554434", "-16777219", "0.500000014901161193847656250",
          "1.00000005960464477539", "1.00000005960464478", "9007199254740993", "9007199254740992",
          "0.1", "1e22", "1e23", "123456789012345678e-22", "4.35", "0e0", "-0.0"}) {
        expect_same_as_from_chars<float>(text);
        expect_same_as_from_chars<double>(text);
    }
    std::mt19937_64 random(15);
    // Decimals next to a point halfway between two floats: the double of such
    // a decimal is often that point itself, which must not decide the float.
    for (int i = 0; i < 20000; ++i) {
        // A float from 1 up to 2 is scaled by a power of two from 2^-20 to 2^29.
        const float below = std::ldexp(std::uniform_real_distribution<float>(1, 2)(random),
                                       static_cast<int>(random() % 50) - 20);
        // The point between two neighbouring floats needs 25 significant bits, so a double holds
        // it exactly. The value stays below 2^30, about 1.07e9, so stepping towards 3e9 always
        // goes up.
        const double halfway = (static_cast<double>(below) + std::nextafter(below, 3e9f)) / 2;
        char text[40];
        // 17 significant digits are enough to name a double uniquely. With 16 the text may fall on
        // either side of the halfway point, so both directions of rounding are met.
        std::snprintf(text, sizeof text, "%.*g", 16 + i % 3, halfway);
        expect_same_as_from_chars<float>(text);
    }
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        // Between 1 and 21 digits, so that texts fall on both sides of what a double holds
        // exactly.
        const int digits = 1 + static_cast<int>(random() % 21);
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // No point is written when its place is 0 or equals the number of digits, so some
            // texts are whole numbers and none begins or ends with a point.
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // About a third get an exponent of size 0 to 39, in either sign and letter case; the large
        // ones can take a float past its range.
        if (random() % 3 == 0)
            text += (random() % 2 ? "e" : "E-") + std::to_string(random() % 40);
        expect_same_as_from_chars<float>(text);
        expect_same_as_from_chars<double>(text);
        // One bad text is enough; going on could print many thousands of failures.
        if (HasFailure())
            return;
    }
}

// This reader is decimal whatever the prefix: "012" is 12, and "0x1A" gives 0 and stops before the
// x.
TEST(ReadInteger, SignAndDigits) {
    struct {
        const char *text;
        std::int64_t value;
        std::size_t end;
    } cases[] = {{"42", 42, 2},  {" -7,", -7, 3}, {"+5", 5, 2},
                 {"012", 12, 3}, {"0x1A", 0, 1},  {"65537", 65537, 5}};
    for (const auto &c : cases) {
        plg::LineCursor cursor(c.text);
        auto value = plg::read_integer(cursor);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(cursor.position(), c.end) << c.text;
    }
    for (const char *text : {"", " x", "-", "+ 1", "-x"}) {
        plg::LineCursor cursor(text);
        EXPECT_FALSE(plg::read_integer(cursor)) << text;
        // A failed read puts the position back to the start, even when blanks or a sign had been
        // passed.
        EXPECT_EQ(cursor.position(), 0u) << text;
    }
}

TEST(ReadIntegerAutoBase, PrefixChoosesTheBase) {
    struct {
        const char *text;
        // The low 16 bits as a signed number: 65553 is 65536 + 17 and gives 17. The row of 23
        // nines is 10^23 - 1; 10^23 is a multiple of 65536, so -1 is left.
        std::int16_t low16;
        std::size_t end;
    } cases[] = {
        {"17", 17, 2},  {"0x11", 17, 4},    {"0X1f", 31, 4},
        {"021", 17, 3}, {"010", 8, 3},      {"08", 0, 1},
        {"0", 0, 1},    {" -3 ", -3, 3},    {"+0x10", 16, 5},
        {"0xg", 0, 1},  {"09", 0, 1},       {"65553", 17, 5},
        {"-1", -1, 2},  {"0x10011", 17, 7}, {"99999999999999999999999", -1, 23},
    };
    // A leading 0 means octal, so "08" and "09" give 0 and stop before a digit that octal lacks.
    // "0xg" has no hexadecimal digit, so only its 0 is read.
    for (const auto &c : cases) {
        plg::LineCursor cursor(c.text);
        auto value = plg::read_integer<plg::auto_base_integer>(cursor);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(plg::low16(*value), c.low16) << c.text;
        EXPECT_EQ(cursor.position(), c.end) << c.text;
    }
}

TEST(ReadIntegerAutoBase, NoNumberStaysPut) {
    for (const char *text : {"", "  ", "x", "-", " ,5", "- 5"}) {
        plg::LineCursor cursor(text);
        EXPECT_FALSE(plg::read_integer<plg::auto_base_integer>(cursor)) << text;
        EXPECT_EQ(cursor.position(), 0u) << text;
    }
}

TEST(ReadIntegerAutoBase, NumbersWiderThan64BitsKeepTheirLowBits) {
    // The low 16 bits of a number far wider than 64 bits are still its own.
    // 2^70 + 17 = 1180591620717411303441
    plg::LineCursor cursor("1180591620717411303441");
    // 2^70 is a multiple of 65536, so 17 remains. A reader that stopped at the 64-bit limit would
    // lose these bits.
    EXPECT_EQ(plg::low16(*plg::read_integer<plg::auto_base_integer>(cursor)), 17);
}

TEST(ReadFromStream, NumbersAcrossBlocksAndFilteredBytes) {
    // The byte 0x1A ends the input for TextReader: the 99 after it is not read, so the last
    // read_integer finds nothing and at_end() holds.
    std::string text = "  1.5\r\n-2e1\r 0x1F\x1A 99";
    plg::MemorySource source(text);
    plg::TextReader reader(source);
    EXPECT_EQ(*plg::read_real<double>(reader), 1.5);
    EXPECT_EQ(*plg::read_real<double>(reader), -20.0);
    EXPECT_EQ(plg::low16(*plg::read_integer<plg::auto_base_integer>(reader)), 31);
    EXPECT_FALSE(plg::read_integer(reader));
    EXPECT_TRUE(reader.at_end());
}

// A reader reads its numbers in the text it holds while it can, and from
// the stream when a number may go on past it; either way it must read what
// a cursor over the whole text reads, and stop at the same place.
TEST(ReadFromStream, SameAsFromTheWholeText) {
    // Many pieces are unfinished numbers. Joined without a blank they make new ones, such as "1e"
    // and "42" giving 1e42, so where a number ends depends on what follows.
    const char *pieces[] = {"1.5", "-2e1", "1e+", "3.25E-2", "0x1F", "017", "08",
                            "+.5", "-",    "e5",  "x",       " ",    "\t",  "\n",
                            "42",  "1e",   ".",   "9e+9",    "0x",   "5."};
    std::mt19937 random(9);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += std::string(pieces[random() % std::size(pieces)]) + (random() % 3 ? " " : "");
        plg::LineCursor whole(text);
        TricklingSource source(text, round, 20);
        plg::TextReader reader(source);
        for (int i = 0; i < 100; ++i) {
            const std::size_t before = whole.position();
            // The four readers take turns, so each starts at places where another stopped.
            switch (i % 4) {
            case 0:
                // The optionals are compared as a whole, so both sides have to fail together as
                // well as agree on the value.
                ASSERT_EQ(plg::read_real<float>(reader), plg::read_real<float>(whole)) << text;
                break;
            case 1:
                ASSERT_EQ(plg::read_integer(reader), plg::read_integer(whole)) << text;
                break;
            case 2:
                ASSERT_EQ(plg::read_integer<plg::auto_base_integer>(reader),
                          plg::read_integer<plg::auto_base_integer>(whole))
                    << text;
                break;
            default:
                ASSERT_EQ(plg::read_real<double>(reader), plg::read_real<double>(whole)) << text;
            }
            // If the cursor has not moved, neither side found a number. One character is then
            // taken from both, or the same one would stop the later reads too; comparing it also
            // shows that both stand at the same place.
            if (whole.position() == before && reader.peek() != plg::TextReader::end) {
                ASSERT_EQ(reader.get(), whole.peek()) << text; // step over what stopped both
                whole.advance(1);
            }
        }
        ASSERT_EQ(reader.at_end(), whole.peek() < 0) << text;
    }
}

// The strict reader's fields: the number is the whole field, and a magnitude
// too large for any PLG field stays too large instead of wrapping into range.
TEST(ReadIntegerStrictly, WholeFieldsAndNoWrapping) {
    // 2^40 is 1099511627776. The value below it is read exactly, and larger magnitudes are held at
    // 2^40 with their sign, so the row of nines gives huge and the long negative hexadecimal
    // number -huge.
    constexpr std::int64_t huge = std::int64_t{1} << 40;
    struct {
        const char *text;
        // The same text can differ by policy: "012" is 12 in decimal and 10 in octal. "08" is 8 in
        // decimal but nothing with a chosen base, since a strict field may not stop halfway at its
        // 0.
        std::optional<std::int64_t> decimal, auto_base;
    } cases[] = {
        {"42", 42, 42},
        {"-7", -7, -7},
        {"+0x10", std::nullopt, 16},
        {"012", 12, 10},
        {"08", 8, std::nullopt},
        {"0", 0, 0},
        {"0x", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1099511627775", huge - 1, huge - 1},
        {"1099511627776", huge, huge},
        {"99999999999999999999999", huge, huge},
        {"-0xFFFFFFFFFFFFFFFFFFFF", std::nullopt, -huge},
    };
    for (const auto &c : cases) {
        // Each policy needs its own cursor, because a successful read moves it.
        plg::LineCursor decimal(c.text), auto_base(c.text);
        EXPECT_EQ(plg::read_integer<plg::strict_decimal_integer>(decimal), c.decimal) << c.text;
        EXPECT_EQ(plg::read_integer<plg::strict_auto_base_integer>(auto_base), c.auto_base)
            << c.text;
        if (!c.decimal) {
            EXPECT_EQ(decimal.position(), 0u) << c.text;
        }
    }
}

TEST(ReadWord, RunsOfCharactersOtherThanWhiteSpace) {
    plg::LineCursor cursor(" \tcube 8\v6x\r\n  ");
    std::vector<std::string_view> words;
    // An empty word means that the text has run out, and ends the loop. The blanks after the last
    // word are passed by then, so peek() gives its negative end value.
    for (std::string_view word; !(word = plg::read_word(cursor)).empty();)
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string_view>{"cube", "8", "6x"}));
    EXPECT_LT(cursor.peek(), 0);
}

} // namespace
