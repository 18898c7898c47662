/*
 * Runs PLG text held in memory through the strict reader and checks either the objects that come
 * back or the error that stops it. The text passes through a MemorySource and a TextReader into
 * read_plg_strictly, which returns the objects in the order of their headers. A header gives a
 * name and two counts, a vertex line three integers, and a polygon line a surface code, a corner
 * count and indices. Wrong counts are tolerated and recorded, while a malformed line ends the
 * reading with a PlgReadError that carries its line number.
 */
#include "plg/plg_reader.hpp"
#include "plg/text_input.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The source and the reader end with this call, so the tests rely on the returned objects holding
// their own names and numbers.
std::vector<plg::Object> read(const std::string &text) {
    plg::MemorySource source(text);
    plg::TextReader in(source);
    return plg::read_plg_strictly(in);
}

// The polygons of an object share one index list, and indices_of gives the stretch that belongs to
// one of them. The copy into a vector allows a comparison with a literal list.
std::vector<std::int64_t> indices(const plg::Object &object, std::size_t polygon) {
    auto span = object.indices_of(object.polygons[polygon]);
    return {span.begin(), span.end()};
}

TEST(StrictPlgReader, ReadsEveryObjectWithItsLines) {
    const auto objects = read("# made by hand\r\n"
                              "\n"
                              "first 3 1   * remark\n"
                              "0 0 0\n"
                              "-2147483648 2147483647 +5\n"
                              "\t1  2 3 # tabs and blanks\n"
                              "0x10A8 3 0 01 0x2\n"
                              "second 1 0\n"
                              "7 8 9\n"
                              " 1 0\n"
                              "4 5 6\x1a"
                              "this follows a Ctrl-Z and is never read\n");
    ASSERT_EQ(objects.size(), 3u);
    const plg::Object &first = objects[0];
    EXPECT_EQ(first.name, "first");
    // Lines count from 1, and comments and empty lines count too: the header follows one of each.
    EXPECT_EQ(first.header_line, 3);
    ASSERT_EQ(first.vertices.size(), 3u);
    EXPECT_EQ(first.vertices[1], (plg::Vertex{-2147483647 - 1, 2147483647, 5}));
    EXPECT_EQ(first.vertex_lines, (std::vector<std::int64_t>{4, 5, 6}));
    ASSERT_EQ(first.polygons.size(), 1u);
    EXPECT_EQ(first.polygons[0].code, 0x10A8);
    EXPECT_EQ(first.polygons[0].line, 7);
    EXPECT_EQ(indices(first, 0), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(objects[1].name, "second");
    // kestrio writes an empty name as a header that begins with a blank.
    EXPECT_EQ(objects[2].name, "");
    EXPECT_EQ(objects[2].header_line, 10);
    EXPECT_EQ(objects[2].vertices.size(), 1u);
}

// The code is kept as 16 bits, and both signed and unsigned spellings are accepted, from -32768 to
// 65535. A negative one keeps its bit pattern, so -1 and 65535 both give 0xFFFF. A leading zero
// means octal: 021 is 2 * 8 + 1 = 17.
TEST(StrictPlgReader, SurfaceCodeForms) {
    struct {
        const char *code;
        std::uint16_t value;
    } cases[] = {{"17", 17},     {"0x11", 17},       {"0X11", 17},      {"021", 17},
                 {"-1", 0xFFFF}, {"-32768", 0x8000}, {"65535", 0xFFFF}, {"0xffff", 0xFFFF},
                 {"0", 0},       {"-0", 0}};
    for (const auto &c : cases) {
        const auto objects = read(std::string("a 1 1\n0 0 0\n") + c.code + " 1 0\n");
        EXPECT_EQ(objects[0].polygons[0].code, c.value) << c.code;
    }
}

// Counts that do not match the lines: the lines win, and the announced
// counts stay beside them for the report.
// The lines decide where an object ends; the object holds no more than its
// counts announce, and counts the lines beyond them.
TEST(StrictPlgReader, LinesWinOverCountsAndTheObjectKeepsToThem) {
    // Three integers may be a vertex or a polygon of one corner. Once the announced vertices are
    // read, '1 1 0' is a polygon, as its count matches its single index, but '0 5 0' before the
    // first polygon is a surplus vertex, since it would announce 5 corners and name one. After a
    // polygon line even '1 2 3' counts as a polygon.
    struct {
        const char *what;
        const char *text;
        // What the object keeps, never above the announced counts; the two numbers after these are
        // the lines found in the text, which may be more.
        std::size_t vertices, polygons;
        std::int64_t vertex_lines, polygon_lines;
        std::size_t objects;
    } cases[] = {
        {"fewer vertices: a polygon line comes early", "a 4 1\n0 0 0\n1 0 0\n1 3 0 1 0\n", 2, 1, 2,
         1, 1},
        {"more vertices: vertex lines before the first polygon",
         "a 2 1\n0 0 0\n1 0 0\n0 5 0\n1 3 0 1 2\n", 2, 1, 3, 1, 1},
        {"a one-index polygon stays a polygon", "a 1 2\n0 0 0\n1 1 0\n2 1 0\n", 1, 2, 1, 2, 1},
        {"fewer polygons: the next header comes early", "a 1 3\n0 0 0\n1 1 0\nb 1 0\n0 0 0\n", 1, 1,
         1, 1, 2},
        {"more polygons", "a 1 1\n0 0 0\n1 1 0\n1 1 0\n", 1, 1, 1, 2, 1},
        {"no polygons announced", "a 1 0\n0 0 0\n1 1 0\n1 1 0\n1 2 3\n", 1, 0, 1, 3, 1},
        {"the input ends among the vertices", "a 5 5\n0 0 0\n", 1, 0, 1, 0, 1},
        {"the input ends among the polygons", "a 1 5\n0 0 0\n1 1 0\n", 1, 1, 1, 1, 1},
        {"a new object among the vertices", "a 3 0\n0 0 0\nb 1 0\n0 0 0\n", 1, 0, 1, 0, 2},
    };
    for (const auto &c : cases) {
        const auto objects = read(c.text);
        ASSERT_EQ(objects.size(), c.objects) << c.what;
        EXPECT_EQ(objects[0].vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(objects[0].polygons.size(), c.polygons) << c.what;
        EXPECT_EQ(objects[0].vertex_line_count, c.vertex_lines) << c.what;
        EXPECT_EQ(objects[0].polygon_line_count, c.polygon_lines) << c.what;
    }
    const auto short_line = read("a 3 1\n0 0 0\n1 0 0\n2 0 0\n1 4 0 1 2\n");
    EXPECT_EQ(short_line[0].polygons[0].announced_count, 4);
    EXPECT_EQ(short_line[0].polygons[0].index_count, 3u);
    EXPECT_EQ(short_line[0].polygons[0].line_index_count, 3u);
    // Indices are kept as written, whatever they name, up to the count.
    const auto far = read("a 1 1\n0 0 0\n1 3 -1 70000 0x7FFFFFFFFF 5 6\n");
    // The count of 3 cuts off 5 and 6, and the last index kept needs more than 32 bits.
    EXPECT_EQ(indices(far[0], 0), (std::vector<std::int64_t>{-1, 70000, 0x7FFFFFFFFF}));
    EXPECT_EQ(far[0].polygons[0].line_index_count, 5u);
}

// A line of more words than any polygon line can use is read through, each
// word checked, none kept beyond the count.
TEST(StrictPlgReader, ALineOfMillionsOfIndicesKeepsItsCount) {
    std::string line = "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 1 2";
    for (int i = 0; i < 100000; ++i)
        line += " 9";
    const auto objects = read(line + "\n");
    EXPECT_EQ(indices(objects[0], 0), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(objects[0].polygons[0].line_index_count, 100003u);
    // The 100000 surplus words are counted above but take no room in the index list.
    EXPECT_EQ(objects[0].indices.size(), 3u);
    try {
        // The line has no newline yet, so the bad word lands at its very end, far beyond the count
        // of 3, and must still be refused.
        read(line + " x9\n");
        ADD_FAILURE() << "a word that is no number was read";
    } catch (const plg::PlgReadError &e) {
        EXPECT_EQ(std::string(e.what()), "expected an index of polygon 0 of object a; 'x9' is not "
                                         "a number in decimal, octal or hexadecimal");
    }
}

// An object as large as the counts go: `count` vertex lines and as many
// polygon lines, each polygon announcing `count` corners.
std::string object_of(int count) {
    const std::string n = std::to_string(count);
    std::string text = "big " + n + " " + n + "\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " 0 0\n";
    // Each polygon line names just one index, though it announces `count` of them. Written out in
    // full, 32767 polygons would need about a thousand million indices.
    for (int i = 0; i < count; ++i)
        text += "0x1100 " + n + " " + std::to_string(i) + "\n";
    return text;
}

// The largest signed 16-bit number is the last count accepted, for vertices, polygons and corners
// alike; 32768 is among the refused cases below.
TEST(StrictPlgReader, CountsGoUpTo32767) {
    for (int count : {32766, 32767}) {
        const auto objects = read(object_of(count));
        ASSERT_EQ(objects.size(), 1u) << count;
        EXPECT_EQ(objects[0].announced_vertices, count);
        EXPECT_EQ(objects[0].announced_polygons, count);
        EXPECT_EQ(objects[0].vertices.size(), std::size_t(count));
        ASSERT_EQ(objects[0].polygons.size(), std::size_t(count));
        EXPECT_EQ(objects[0].polygons.back().announced_count, count);
    }
}

TEST(StrictPlgReader, StopsAtTheLineThatIsNoPlg) {
    struct {
        const char *text;
        // The line the error must report, which is 0 for empty input. When no object was found it
        // is the last line read, so a comment and an empty line give 2.
        std::int64_t line;
        const char *message_part;
    } cases[] = {
        {"", 0, "holds no PLG object"},
        {"# only a comment\n\n", 2, "holds no PLG object"},
        {"cube 8\n", 1, "a name and two counts"},
        {"cube 8 6 2\n", 1, "a name and two counts"},
        {"   \n", 1, "a line of blanks"},
        {"cube -1 0\n", 1, "vertex count '-1'"},
        {"cube 1 40000\n", 1, "polygon count '40000'"},
        {"big 32768 0\n", 1, "header's vertex count '32768'"},
        {"big 0 32768\n", 1, "header's polygon count '32768'"},
        {"a 2 0\n0 0 0\n1.5 0 0\n", 3, "'1.5' is not an integer"},
        {"a 2 0\n0 0 0\nx y z\n", 3, "'x' is not a number"},
        {"a 2 0\n0 0 0\n1 2\n", 3, "holds 2 numbers"},
        {"a 2 0\n0 0 0\n  # blanks before a comment\n", 3, "a line of blanks"},
        {"a 1 0\n0 2147483648 0\n", 2, "does not fit 32 bits"},
        {"a 1 1\n0 0 0\n70000 1 0\n", 3, "surface code '70000' does not fit 16 bits"},
        {"a 1 1\n0 0 0\n-32769 1 0\n", 3, "surface code '-32769' does not fit 16 bits"},
        {"a 1 1\n0 0 0\n1 3 0 08 0\n", 3, "'08' is not a number in decimal, octal or hexadecimal"},
        {"a 1 1\n0 0 0\n1 -3\n", 3, "vertex count '-3'"},
        {"a 1 1\n0 0 0\n0x10 32768 0\n", 3, "vertex count '32768' of polygon 0"},
        {"a 1 1\n0 0 0\n5\n", 3, "a single number"},
        {"a 1 1\n0 0 0\n1 1 0\n\t\n", 4, "a line of blanks"},
        {"a 1 1\n0 0 0\n1 1 0\n2 b 0\n", 4, "'b' is not a number"},
    };
    // Only a fragment of the message is compared, so the words around it may change. A case that
    // reads without error is reported by ADD_FAILURE, and the loop goes on to the next one.
    for (const auto &c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << "read without error: " << c.text;
        } catch (const plg::PlgReadError &e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos)
                << c.text << " gave: " << e.what();
        }
    }
}

} // namespace
