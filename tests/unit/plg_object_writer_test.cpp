/*
 * Checks the text that plg::ObjectWriter and its helpers produce, mostly by comparing whole
 * outputs, line endings included. Coordinates pass through plg::Scaling to 32-bit integers, names
 * are changed until they read back, and surface codes are printed in hexadecimal or signed
 * decimal. A header names its counts before the lines they count, so an object too large for one
 * header is held and written in parts through plg::HeldObject. ObjectWriter learns the expected
 * counts when it is made and uses them to tell when the object is complete.
 */
#include "plg/numbers.hpp"
#include "plg/object_names.hpp"
#include "plg/object_writer.hpp"
#include "plg/surface_code.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Runs the given function on a fresh writer and returns the text. The inner block ends the
// writer's life first, so what it still holds reaches the sink before the text is read.
template <class Write> std::string written(Write write) {
    plg::StringSink sink;
    {
        plg::TextWriter out(sink);
        write(out);
    }
    return sink.text;
}

// The 3 is the status a run ends with when a coordinate is out of range.
constexpr plg::ObjectStyle hex_style{plg::CodeForm::hexadecimal, {}, 3};

TEST(ObjectWriter, HeaderVertexAndPolygonLines) {
    const plg::VertexIndex quad[] = {0, 1, 2, 3};
    EXPECT_EQ(written([&](auto &o) {
                  plg::ObjectWriter object(o, hex_style, "cube", {2, 4});
                  object.vertex(-3, 0, 12);
                  // The default style rounds down, so 2.5 becomes 2 and -0.5 becomes -1.
                  object.vertex(2.5, -0.5, 1e9);
                  object.polygon(0x15A8, quad);
                  object.polygon(0x8000, 4, quad, plg::IndexOrder::reversed);
                  // A negative count read from the input stands alone.
                  object.polygon(1, -3, {});
                  object.polygon(5, {});
              }),
              "cube 2 4\r\n-3 0 12\r\n2 -1 1000000000\r\n0x15A8 4 0 1 2 3\r\n"
              "0x8000 4 3 2 1 0\r\n0x0001 -3\r\n0x0005 0\r\n");
    const plg::ObjectStyle decimal_style{plg::CodeForm::decimal, {}, 1};
    EXPECT_EQ(written([&](auto &o) {
                  plg::ObjectWriter object(o, decimal_style, "", {0, 2});
                  // A twin lists the same vertices in the opposite order: the polygon is reversed,
                  // so its twin is as listed. In decimal form a code is a signed 16-bit number, so
                  // 0x8000 prints as -32768.
                  object.polygon_and_twin(0x8000, quad, plg::IndexOrder::reversed, 7);
              }),
              "unnamed 0 2\r\n-32768 4 3 2 1 0\r\n7 4 0 1 2 3\r\n");
}

// Every name is written so that the suite's readers read it back as the
// header's first word: not cut by white space or a comment, and no number.
TEST(ObjectWriter, WritesNamesThatReadBack) {
    // White space, control characters, "#" and "*" each become "_", while bytes such as 0xE9 stay.
    // A name that begins like a number gets "_" in front, since a reader would take the 3 of
    // "3cube" as a count; "-x" holds no number and stays.
    const struct {
        const char *name;
        const char *written;
    } rows[] = {
        {"cube", "cube"},
        {"\"Big\"", "\"Big\""},
        {"caf\xE9", "caf\xE9"},
        {"my cube", "my_cube"},
        {"Box#1", "Box_1"},
        {"a*b", "a_b"},
        {" \tx\r\x01\x1A\x1F\x7F", "__x_____"},
        {"", "unnamed"},
        {"123", "_123"},
        {"-1.5e3", "_-1.5e3"},
        {"0x1F", "_0x1F"},
        {"3cube", "_3cube"},
        {".5", "_.5"},
        {"-x", "-x"},
        {"1 2", "_1_2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A name counts as readable exactly when writing leaves it unchanged.
        EXPECT_EQ(plg::reads_back_as_object_name(row.name),
                  std::string_view(row.name) == row.written);
        EXPECT_EQ(written([&](auto &o) { plg::ObjectWriter object(o, hex_style, row.name, {}); }),
                  std::string(row.written) + " 0 0\r\n");
    }
    // The parts of a split object take the name as written.
    EXPECT_EQ(written([&](auto &o) {
                  plg::ObjectWriter object(o, hex_style, "my obj", {0, 40000});
                  for (int p = 0; p < 40000; ++p)
                      object.polygon(1, {});
              }).substr(0, 18),
              "my_obj_1 0 32767\r\n");
}

TEST(ObjectWriter, CountsWhatIsWritten) {
    const plg::VertexIndex triangle[] = {0, 1, 2};
    plg::StringSink sink;
    plg::TextWriter out(sink);
    plg::ObjectWriter object(out, hex_style, "t", {3, 3});
    for (int i = 0; i < 3; ++i)
        object.vertex(i, 0, 0);
    object.polygon_and_twin(1, triangle, plg::IndexOrder::as_listed, 1);
    EXPECT_FALSE(object.complete());
    // The polygon and its twin are two lines, so the object still waits for its third.
    EXPECT_EQ(object.written(), (plg::ObjectCounts{3, 2}));
    object.polygon(1, triangle);
    EXPECT_TRUE(object.complete());
}

// Three vertices on one line collapse once rounded; a twin collapses with its
// polygon, so the count matches the polygon lines of the header.
TEST(ObjectWriter, CollapsedPolygonsCountTwins) {
    const plg::VertexIndex triangle[] = {0, 1, 2};
    plg::StringSink sink;
    plg::TextWriter out(sink);
    const plg::ObjectStyle scaled{plg::CodeForm::hexadecimal, {0.1}, 3};
    plg::ObjectWriter object(out, scaled, "t", {3, 3});
    // At a factor of 0.1 the coordinates lie between 0.1 and 0.3 and round down to 0, so the three
    // vertices become the same point.
    object.vertex(1, 2, 3);
    object.vertex(1.5, 2, 3);
    object.vertex(1, 2.5, 3);
    object.polygon_and_twin(1, triangle, plg::IndexOrder::as_listed, 1);
    object.polygon(1, std::span(triangle, 2)); // degenerate before any rounding
    // Two of the three lines count, the polygon and its twin. The last polygon names only two
    // vertices and so was not made degenerate by the scale.
    EXPECT_EQ(object.collapsed_polygons().count(), 2);
    EXPECT_EQ(object.collapsed_polygons().message(),
              "2 of 3 polygons collapse to fewer than three distinct points at this scale; a "
              "larger scale keeps them");
}

TEST(ObjectWriter, VertexOutOfRangeEndsTheRunWithTheOneMessage) {
    struct Row {
        plg::ObjectStyle style;
        const char *name;
        const char *message;
    } rows[] = {
        {{plg::CodeForm::hexadecimal, {1e10}, 3},
         "surf",
         "vertex 2 of 3 in object surf: coordinate -5e+10 does not fit a 32-bit integer\n"},
        {{plg::CodeForm::decimal,
          {1e10, 1, plg::Rounding::toward_zero},
          1,
          plg::RunFailure::output,
          "\n"},
         "",
         "\nvertex 2 of 3 in object unnamed: coordinate -5e+10 does not fit a 32-bit "
         "integer\n"},
    };
    for (const Row &r : rows) {
        plg::StringSink sink;
        plg::TextWriter out(sink);
        plg::ObjectWriter object(out, r.style, r.name, {3, 0});
        // 0.1 times 1e10 is 1e9, which is still below 2147483647.
        object.vertex(0.1, 0.1, 0.1);
        try {
            // The message names the first coordinate that does not fit, here -5 times 1e10, and
            // not the infinite one after it.
            object.vertex(0, -5, std::numeric_limits<double>::infinity());
            ADD_FAILURE() << "no failure";
        } catch (const plg::RunFailure &failure) {
            EXPECT_EQ(failure.status, r.style.status_out_of_range);
            EXPECT_EQ(failure.stream, r.style.stream);
            EXPECT_EQ(failure.message, r.message);
        }
        // The vertex that failed is not counted as written.
        EXPECT_EQ(object.written().vertices, 1);
    }
}

// Parts of at most 4 vertices and 4 polygon lines. Part 1 takes a polygon
// with its twin and two more polygons up to both limits exactly; the next
// twin would make 6 lines. Part 2 ends where a polygon would add two vertices
// to its three. Vertices are listed in their first order and renumbered;
// vertex 7, which no polygon names, is left out.
TEST(HeldObject, SplitsAtTheLimitsKeepingTwinsTogether) {
    using enum plg::IndexOrder;
    plg::HeldObject held(8, 4);
    for (int i = 0; i < 8; ++i)
        held.add_vertex(i, 0, 0);
    // Part 1 takes a with its twin, b and c: 4 lines naming vertices 0 to 3. d and its twin open
    // part 2 with vertices 6 and 4, and e adds 5. f would bring in 0 and 1, making five vertices,
    // so it opens part 3.
    const plg::VertexIndex a[] = {0, 1, 2}, b[] = {1, 2}, c[] = {3, 0}, d[] = {6, 4}, e[] = {5},
                           f[] = {0, 1};
    held.add_polygon_and_twin(1, a, as_listed, 2);
    held.add_polygon(3, 2, b, as_listed);
    held.add_polygon(4, 2, c, as_listed);
    // Part 2 renumbers vertices 4, 5 and 6 as 0, 1 and 2, so d is 2 0 as listed. Reversed it is
    // written 0 2, and its twin 2 0.
    held.add_polygon_and_twin(5, d, reversed, 7);
    held.add_polygon(6, 1, e, as_listed);
    held.add_polygon(8, 2, f, as_listed);
    // It names no vertices, so it joins the current part and takes up one line there.
    held.add_polygon(9, -3, {}, as_listed); // a negative count read from the input
    plg::ObjectSplit split;
    EXPECT_EQ(written([&](auto &o) {
                  split = held.write_parts(o, plg::CodeForm::hexadecimal, "obj", {8, 9});
              }),
              "obj_1 4 4\r\n0 0 0\r\n1 0 0\r\n2 0 0\r\n3 0 0\r\n"
              "0x0001 3 0 1 2\r\n0x0002 3 2 1 0\r\n0x0003 2 1 2\r\n0x0004 2 3 0\r\n"
              "obj_2 3 3\r\n4 0 0\r\n5 0 0\r\n6 0 0\r\n"
              "0x0005 2 0 2\r\n0x0007 2 2 0\r\n0x0006 1 1\r\n"
              "obj_3 2 2\r\n0 0 0\r\n1 0 0\r\n0x0008 2 0 1\r\n0x0009 -3\r\n");
    EXPECT_EQ(split.parts, 3);
    EXPECT_EQ(split.dropped_vertices, 1);
    EXPECT_EQ(split.message("obj"),
              "object obj: 8 vertices and 9 polygons are more than one PLG object holds (32767 "
              "of each); written as 3 objects, obj_1 to obj_3; 1 vertices that no polygon names "
              "are left out");
}

TEST(HeldObject, OnePartOrTwoNameTheirParts) {
    // The message depends only on the counts, the parts and the dropped vertices, so it can be
    // checked without writing an object. One part is named alone, two are joined by "and", and the
    // clause on dropped vertices goes when there are none.
    EXPECT_EQ((plg::ObjectSplit{{40000, 2}, 1, 0}.message("unnamed")),
              "object unnamed: 40000 vertices and 2 polygons are more than one PLG object holds "
              "(32767 of each); written as 1 object, unnamed_1");
    EXPECT_EQ((plg::ObjectSplit{{3, 40000}, 2, 0}.message("fran")),
              "object fran: 3 vertices and 40000 polygons are more than one PLG object holds "
              "(32767 of each); written as 2 objects, fran_1 and fran_2");
    // An object of no polygons is still one part, without vertices.
    plg::HeldObject held(2, 4);
    held.add_vertex(1, 2, 3);
    held.add_vertex(4, 5, 6);
    plg::ObjectSplit split;
    EXPECT_EQ(written([&](auto &o) {
                  split = held.write_parts(o, plg::CodeForm::decimal, "dots", {2, 0});
              }),
              "dots_1 0 0\r\n");
    EXPECT_EQ(split.parts, 1);
    EXPECT_EQ(split.dropped_vertices, 2);
}

// The writer holds an object whose counts pass a header's and writes its
// parts once its last line is in; one whose counts fit streams as before.
TEST(ObjectWriter, HoldsAnObjectTooLargeForOneHeaderUntilItsLastLine) {
    plg::StringSink sink;
    plg::TextWriter out(sink);
    {
        // 32768 vertices are one more than a header can name, so this object is held from the
        // start.
        plg::ObjectWriter object(out, hex_style, "big", {32768, 2});
        for (int i = 0; i < 32768; ++i)
            object.vertex(i, 0, 0);
        // The part keeps vertices 0, 5 and 32767 in their old order as 0, 1 and 2, so the triangle
        // is written as 2 1 0.
        const plg::VertexIndex triangle[] = {32767, 5, 0};
        object.polygon(0x10A8, triangle);
        out.flush();
        // The flush rules out text still waiting in the writer: nothing has been written yet, not
        // even a header.
        EXPECT_EQ(sink.text, "");
        EXPECT_FALSE(object.split());
        // The second of the two announced polygons completes the counts, and that is what starts
        // the writing.
        object.polygon(1, std::span(triangle, 1));
        ASSERT_TRUE(object.split());
        EXPECT_EQ(object.split()->parts, 1);
        // Of 32768 vertices three are used, which leaves 32765.
        EXPECT_EQ(object.split()->dropped_vertices, 32765);
    }
    out.flush();
    EXPECT_EQ(sink.text, "big_1 3 2\r\n0 0 0\r\n5 0 0\r\n32767 0 0\r\n0x10A8 3 2 1 0\r\n"
                         "0x0001 1 2\r\n");

    // 32767 is the largest count that fits. The header is written without waiting for the
    // polygons, which here do not come.
    const std::string fits = written([&](auto &o) {
        plg::ObjectWriter object(o, hex_style, "fits", {0, 32767});
        EXPECT_FALSE(object.split());
    });
    EXPECT_EQ(fits, "fits 0 32767\r\n");
}

TEST(ObjectCounts, FitAHeader) {
    EXPECT_TRUE(plg::ObjectCounts::of(32767, 32767, false).fit());
    EXPECT_FALSE(plg::ObjectCounts::of(32768, 0, false).fit());
    EXPECT_FALSE(plg::ObjectCounts::of(0, 32768, false).fit());
    // Twins double the polygon lines: 16383 makes 32766, which fits, while 16384 makes 32768, one
    // too many.
    EXPECT_TRUE(plg::ObjectCounts::of(0, 16383, true).fit());
    EXPECT_FALSE(plg::ObjectCounts::of(0, 16384, true).fit());
    EXPECT_FALSE(plg::ObjectCounts::of(-1, 0, false).fit());
    EXPECT_EQ(plg::ObjectCounts::of(3, 5, true), (plg::ObjectCounts{3, 10}));
}

// A source's vertex number keeps its low 16 bits, read unsigned.
TEST(ObjectIndices, ZeroBasedIndexKeepsSixteenBitsUnsigned) {
    // The number is cut to 16 bits before 1 is taken off. 65536 therefore becomes 0 and gives -1,
    // while -1 becomes 65535 and gives 65534.
    static_assert(plg::zero_based_index(1) == 0);
    static_assert(plg::zero_based_index(0) == -1);
    static_assert(plg::zero_based_index(32768) == 32767);
    static_assert(plg::zero_based_index(65535) == 65534);
    static_assert(plg::zero_based_index(65536) == -1);
    static_assert(plg::zero_based_index(-1) == 65534);
    static_assert(plg::vertex_field(65535) == 65535);
    static_assert(plg::vertex_field(65536 + 7) == 7);
}

TEST(SurfaceCode, ComposeAndBothForms) {
    constexpr auto code = plg::compose_surface_code(plg::Shading::cosine, 0, 0xA8);
    static_assert(code == 0x10A8);
    using plg::CodeForm;
    EXPECT_EQ(written([&](auto &o) { plg::write_surface_code(o, CodeForm::hexadecimal, code); }),
              "0x10A8");
    EXPECT_EQ(written([&](auto &o) { plg::write_surface_code(o, CodeForm::decimal, code); }),
              "4264");
    EXPECT_EQ(written([](auto &o) { plg::write_surface_code(o, CodeForm::hexadecimal, 5); }),
              "0x0005");
    EXPECT_EQ(plg::compose_surface_code(plg::Shading::metal, 4, 7), 0x2407);
    // Arguments too wide are cut to their own bits so they cannot spill into the next field: 20
    // keeps its low four bits, 4, and 0x1FF keeps 0xFF.
    EXPECT_EQ(plg::compose_surface_code(plg::Shading::cosine, 20, 0x1FF), 0x14FF);
}

// Every 16-bit code, written in either form, reads back as the same 16 bits.
TEST(SurfaceCode, EveryCodeRoundTripsThroughBothForms) {
    using plg::CodeForm;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        auto c = static_cast<std::uint16_t>(code);
        std::string hex =
            written([&](auto &o) { plg::write_surface_code(o, CodeForm::hexadecimal, c); });
        std::string dec =
            written([&](auto &o) { plg::write_surface_code(o, CodeForm::decimal, c); });
        ASSERT_EQ(hex.size(), 6u);
        plg::LineCursor hex_cursor(hex), dec_cursor(dec);
        // low16 gives a signed number, so both results are turned back to unsigned before
        // comparing: 0xFFFF is written as 0xFFFF or -1, and each is read as -1.
        ASSERT_EQ(static_cast<std::uint16_t>(
                      plg::low16(*plg::read_integer<plg::auto_base_integer>(hex_cursor))),
                  c);
        ASSERT_EQ(static_cast<std::uint16_t>(plg::low16(*plg::read_integer(dec_cursor))), c);
        // Codes from 0x8000 up have the top bit set and are negative as signed 16-bit numbers.
        ASSERT_EQ(dec.front() == '-', code >= 0x8000);
    }
}

// Returns nothing when the scaled value does not fit; integer has no starting value and is used
// only once to_int32 has succeeded.
std::optional<std::int32_t> integer_of(double v, plg::Rounding rounding, double factor = 1) {
    const plg::Scaling s{factor, 1, rounding};
    std::int32_t integer;
    return s.to_int32(s.scaled(v), integer) ? std::optional(integer) : std::nullopt;
}

TEST(Scaling, TruncateOrRoundDown) {
    using enum plg::Rounding;
    // The float 0.7 lies just below 0.7, so ten times it is a little under 7 and gives 6 with
    // either rounding.
    EXPECT_EQ(integer_of(0.7f, toward_zero, 10.0f), 6);
    EXPECT_EQ(integer_of(-1.25f, toward_zero, 10.0f), -12);
    EXPECT_EQ(integer_of(123.456f, toward_zero, 10.0f), 1234);
    EXPECT_EQ(integer_of(0.7f, down, 10.0f), 6);
    // The float -1.2 lies just below -1.2, so the product is slightly under -12 and rounds down to
    // -13.
    EXPECT_EQ(integer_of(-1.2f, down, 10.0f), -13);
    EXPECT_EQ(integer_of(0.1f, down, 10.0f), 1);
    EXPECT_EQ(integer_of(0.3f, down, 10.0f), 3); // the float 0.3 lies just above 0.3
    EXPECT_EQ(integer_of(-0.5f, down), -1);
    EXPECT_EQ((plg::Scaling{3, 4}.scaled(2)), 1.5); // multiplied, then divided
}

TEST(Scaling, The32BitLimitsOnBothSides) {
    using enum plg::Rounding;
    // The limit applies after rounding: 2147483647.9 loses its fraction and fits. On the negative
    // side the direction matters: -2147483648.5 rounds down to -2147483649 and fails, while
    // -2147483648.9 is cut to -2147483648 and fits.
    EXPECT_EQ(integer_of(2147483647.9, down), 2147483647);
    EXPECT_EQ(integer_of(2147483648.0, down), std::nullopt);
    // Written as a subtraction because 2147483648 itself does not fit a 32-bit int, so a minus in
    // front would apply to a wider type.
    EXPECT_EQ(integer_of(-2147483648.0, down), -2147483647 - 1);
    EXPECT_EQ(integer_of(-2147483648.5, down), std::nullopt);
    EXPECT_EQ(integer_of(2147483647.9, toward_zero), 2147483647);
    EXPECT_EQ(integer_of(2147483648.0, toward_zero), std::nullopt);
    EXPECT_EQ(integer_of(-2147483648.9, toward_zero), -2147483647 - 1);
    EXPECT_EQ(integer_of(-2147483649.0, toward_zero), std::nullopt);
    // Converting any of these to an integer type is undefined in C++, so to_int32 has to refuse
    // them beforehand. NaN needs care, since it compares false with both limits.
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), 1e300})
        for (plg::Rounding rounding : {down, toward_zero})
            EXPECT_EQ(integer_of(v, rounding), std::nullopt) << v;
}

} // namespace
