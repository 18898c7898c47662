/*
 * Checks the writing of PLG lines and surface codes, and the conversion of scaled coordinates to
 * integers. The writing tests hand a lambda to one helper, which runs it on a fresh writer and
 * returns the finished text, so line endings and spacing are compared too. Surface codes are also
 * read back with the number reader. The coordinate tests call the conversions directly, above all
 * near the limits of 32 bits.
 */
#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"
#include "plg/surface_code.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// The writer must be gone before the text is taken, hence the inner scope. Callers pass generic
// lambdas, so only this helper names the writer's type.
template <class Write> std::string written(Write write) {
    plg::StringSink sink;
    {
        plg::TextWriter out(sink);
        write(out);
    }
    return sink.text;
}

TEST(PlgLines, HeaderVertexAndPolygon) {
    EXPECT_EQ(written([](auto &o) { plg::write_header(o, "cube", 8, 6); }), "cube 8 6\r\n");
    // An empty name still leaves its separating space, so the counts do not move into the place of
    // the name.
    EXPECT_EQ(written([](auto &o) { plg::write_header(o, "", 3, 1); }), " 3 1\r\n");
    EXPECT_EQ(written([](auto &o) { plg::write_vertex(o, -3, 0, 12); }), "-3 0 12\r\n");
}

TEST(PlgLines, PolygonInEitherCodeFormAndOrder) {
    const std::int16_t indices[] = {0, 1, 2, 3};
    using plg::CodeForm, plg::IndexOrder;
    struct Row {
        CodeForm form;
        // The decimal form writes these 16 bits as a signed number: 0x15A8 gives 5544, but 0x8000
        // gives -32768.
        std::uint16_t code;
        int count;
        IndexOrder order;
        const char *line;
    } rows[] = {
        {CodeForm::hexadecimal, 0x15A8, 4, IndexOrder::as_listed, "0x15A8 4 0 1 2 3\r\n"},
        {CodeForm::decimal, 0x15A8, 4, IndexOrder::reversed, "5544 4 3 2 1 0\r\n"},
        {CodeForm::decimal, 0x8000, 4, IndexOrder::as_listed, "-32768 4 0 1 2 3\r\n"},
        // A negative count stands alone.
        {CodeForm::hexadecimal, 1, -3, IndexOrder::as_listed, "0x0001 -3\r\n"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(written([&](auto &o) {
                      // With a negative count the span is empty, and the count itself is still
                      // written.
                      plg::write_polygon(o, r.form, r.code, r.count,
                                         std::span(indices, r.count < 0 ? 0 : 4), r.order);
                  }),
                  r.line);
}

TEST(PlgLines, ZeroBasedIndexKeepsSixteenBits) {
    static_assert(plg::zero_based_index(1) == 0);
    static_assert(plg::zero_based_index(0) == -1);
    // One less than -32768 does not fit in 16 bits and wraps round to 32767.
    static_assert(plg::zero_based_index(-32768) == 32767);
    static_assert(plg::zero_based_index(32767) == 32766);
}

TEST(SurfaceCode, ComposeAndBothForms) {
    constexpr auto code = plg::compose_surface_code(plg::Shading::cosine, 0, 0xA8);
    static_assert(code == 0x10A8);
    EXPECT_EQ(written([&](auto &o) { plg::write_code_hex(o, code); }), "0x10A8");
    EXPECT_EQ(written([&](auto &o) { plg::write_code_decimal(o, code); }), "4264");
    EXPECT_EQ(written([](auto &o) { plg::write_code_hex(o, 5); }), "0x0005");
    EXPECT_EQ(plg::compose_surface_code(plg::Shading::metal, 4, 7), 0x2407);
    // Values too large for their fields are cut, not carried into the next field: 20 is 0x14 and
    // keeps 4, 0x1FF keeps 0xFF.
    EXPECT_EQ(plg::compose_surface_code(plg::Shading::cosine, 20, 0x1FF), 0x14FF);
}

// Every 16-bit code, written in either form, reads back as the same 16 bits.
TEST(SurfaceCode, EveryCodeRoundTripsThroughBothForms) {
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        auto c = static_cast<std::uint16_t>(code);
        std::string hex = written([&](auto &o) { plg::write_code_hex(o, c); });
        std::string dec = written([&](auto &o) { plg::write_code_decimal(o, c); });
        ASSERT_EQ(hex.size(), 6u);
        plg::LineCursor hex_cursor(hex), dec_cursor(dec);
        // The hexadecimal form needs the reader that takes the base from the prefix; the decimal
        // form is read with the default one.
        ASSERT_EQ(static_cast<std::uint16_t>(plg::low16(*plg::read_integer<plg::auto_base_integer>(hex_cursor))), c);
        ASSERT_EQ(static_cast<std::uint16_t>(plg::low16(*plg::read_integer(dec_cursor))), c);
        ASSERT_EQ(dec.front() == '-', code >= 0x8000);
    }
}

TEST(Coordinates, TruncateOrRoundDown) {
    // The float nearest 0.7 lies just below it, so the exact product is just under 7 and gives 6.
    // A product rounded to float would be 7.
    EXPECT_EQ(plg::scale_toward_zero(0.7f, 10.0f), 6);
    EXPECT_EQ(plg::scale_toward_zero(-1.25f, 10.0f), -12);
    EXPECT_EQ(plg::scale_toward_zero(123.456f, 10.0f), 1234);
    EXPECT_EQ(plg::scale_down(0.7f, 10.0f), 6);
    // The float nearest -1.2 lies just below it, so the product is a little under -12 and rounds
    // down to -13.
    EXPECT_EQ(plg::scale_down(-1.2f, 10.0f), -13);
    EXPECT_EQ(plg::scale_down(0.1f, 10.0f), 1);
    EXPECT_EQ(plg::scale_down(0.3f, 10.0f), 3); // the float 0.3 lies just above 0.3
    EXPECT_EQ(plg::scale_down(-0.5f, 1.0f), -1);
    // The range applies to the rounded result, not to the input: this value is above the largest
    // 32-bit integer but rounds down to it.
    EXPECT_EQ(plg::floor_to_int32(2147483647.9), 2147483647);
    EXPECT_EQ(plg::floor_to_int32(-2147483648.0), -2147483647 - 1);
}

TEST(Coordinates, OutOfRangeIsAnError) {
    // The first two are the nearest whole numbers outside the range. NaN compares false with
    // everything, so a check that only looks for values too small or too large would let it
    // through.
    const double bad[] = {2147483648.0,
                          -2147483649.0,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          1e300};
    for (double v : bad) {
        EXPECT_THROW(plg::floor_to_int32(v), plg::CoordinateRangeError) << v;
        EXPECT_THROW(plg::truncate_to_int32(v), plg::CoordinateRangeError) << v;
    }
    // Truncation brings this into range, whereas rounding down would give -2147483649.
    EXPECT_EQ(plg::truncate_to_int32(-2147483648.9), -2147483647 - 1);
}

} // namespace
