/*
 * Feeds single lines of scene text to the kestrio readers and checks what each takes out: a
 * keyword match, one colon-separated field, an object or material name, mesh counts, a vertex or a
 * face. Most tests run a table of lines through one function and print the line on a mismatch. No
 * test shares state with another, so a row can be added or moved freely. The face test also passes
 * the indices it read through plg::vertex_field, which is where they are cut to 16 bits.
 */
#include "kestrio/letter_case.hpp"
#include "kestrio/scene_lines.hpp"
#include "plg/object_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kestrio;

TEST(LineStartsWith, ComparesTheKeywordsLengthIgnoringLetterCase) {
    EXPECT_TRUE(line_starts_with("VERTEX LIST:", "Vertex list"));
    EXPECT_TRUE(line_starts_with("named Object: x", "Named object:"));
    EXPECT_TRUE(line_starts_with("Face ", "Face "));
    // The line lacks the keyword's final blank, so a line shorter than its keyword is no match.
    EXPECT_FALSE(line_starts_with("Face", "Face "));
    EXPECT_FALSE(line_starts_with("Vertez", "Vertex"));
    // Only a to z fold: '@' is not a capital '`'.
    EXPECT_FALSE(line_starts_with("@", "`"));
}

// A run of colons separates once, and colons at the start make no empty field: "::a::b" has "a" as
// field 0 and "b" as field 1. An index past the last field gives an empty view.
TEST(ColonField, SplitsLikeATokenizerOnColons) {
    struct Row {
        std::string_view line;
        int index;
        std::string_view field;
    } rows[] = {
        {"Named object: \"Box\"", 1, " \"Box\""},
        {"Named object::: x:y", 1, " x"},
        {"Named object:", 1, ""},
        {"Named object::::", 1, ""},
        {"::a::b", 0, "a"},
        {"::a::b", 1, "b"},
        {"Tri-mesh, Vertices: 8     Faces: 12", 2, " 12"},
        {"Tri-mesh, Vertices: 8", 2, ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(colon_field(r.line, r.index), r.field) << r.line << " field " << r.index;
}

// Spaces and tabs after the colon are dropped, but quotes stay part of the name.
TEST(ObjectName, PassesOverTheBlanksAfterTheColon) {
    EXPECT_EQ(object_name_of("Named object: \"Box 01\""), "\"Box 01\"");
    EXPECT_EQ(object_name_of("Named object:Box"), "Box");
    EXPECT_EQ(object_name_of("Named object:\tBox"), "Box");
    EXPECT_EQ(object_name_of("Named object:  \"hide02\""), "\"hide02\"");
    EXPECT_EQ(object_name_of("Named object:"), "");
    EXPECT_EQ(object_name_of("Named object: "), "");
}

// One pair of quotes goes, and only when both ends have one: ""x"" keeps its inner pair, while
// "open and a lone quote stay as they are.
TEST(MaterialLine, TheNameWithoutBlanksAndOnePairOfQuotes) {
    struct Row {
        std::string_view line, name;
    } rows[] = {
        {"Material:\"CYANMETAL\"", "CYANMETAL"},
        {"Material:  \"RED PLASTIC\"  ", "RED PLASTIC"},
        {"MATERIAL:GOLD", "GOLD"},
        {"Material:\"\"x\"\"", "\"x\""},
        {"Material:\"open", "\"open"},
        {"Material:\"", "\""},
        {"Material:", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(material_of(r.line), r.name) << r.line;
}

// Counts wrap to signed 16 bits: 70000 - 65536 = 4464, and 65535 becomes -1. A missing field or
// one that begins with no number counts as 0.
TEST(MeshCounts, ReadsTheNumbersThatBeginTheSecondAndThirdFields) {
    struct Row {
        std::string_view line;
        int vertices, polygons;
    } rows[] = {
        {"Tri-mesh, Vertices: 8     Faces: 12", 8, 12},
        {"Tri-mesh, Vertices:  2260     Faces:  4350", 2260, 4350},
        {"Tri-mesh, Vertices: -3 Faces: +4", -3, 4},
        {"Tri-mesh, Vertices: 70000 Faces: 65535", 4464, -1},
        {"Tri-mesh, Vertices: 5", 5, 0},
        {"Tri-mesh", 0, 0},
        {"Tri-mesh, Vertices: x Faces: 2", 0, 2},
    };
    for (const Row &r : rows) {
        MeshCounts c = mesh_counts_of(r.line);
        EXPECT_EQ(c.vertices, r.vertices) << r.line;
        EXPECT_EQ(c.polygons, r.polygons) << r.line;
    }
}

// Labels are matched with their case, so "x: 1" is passed over and X comes from "X: 123.456". A
// missing label or one without a number leaves 0.
TEST(VertexLine, ReadsSinglePrecisionRealsAfterEachLabel) {
    struct Row {
        std::string_view line;
        float x, y, z;
    } rows[] = {
        {"Vertex 0:  X: 1.0     Y: 2.0     Z: 3.0", 1.0f, 2.0f, 3.0f},
        {"Vertex 0: X:-1.25 Y:0.7 Z:39", -1.25f, 0.7f, 39.0f},
        {"Vertex 0: X:\t5 Y:1e2 Z:1.5e", 5.0f, 100.0f, 1.5f},
        {"Vertex 0: Y: 2", 0.0f, 2.0f, 0.0f},
        {"Vertex 0: X: abc Y: Z:", 0.0f, 0.0f, 0.0f},
        {"Vertex 0: x: 1 X: 123.456", 123.456f, 0.0f, 0.0f},
    };
    for (const Row &r : rows) {
        SceneVertex v = vertex_of(r.line);
        EXPECT_EQ(v.x, r.x) << r.line;
        EXPECT_EQ(v.y, r.y) << r.line;
        EXPECT_EQ(v.z, r.z) << r.line;
    }
}

TEST(FaceLine, ReadsIndicesAndTheRestAfterMtl) {
    // AB:1, BC:1 and CA:1 also contain "B:", "C:" and "A:", yet must not replace the three indices
    // before them.
    SceneFace f = face_of("Face 0:    A:0 B:2 C:3 AB:1 BC:1 CA:1 Mtl:RED PLASTIC");
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 2);
    EXPECT_EQ(f.c, 3);
    EXPECT_EQ(f.material, std::optional<std::string_view>("RED PLASTIC"));
    // The numbers as read; a vertex is named by their low 16 bits, unsigned.
    f = face_of("Face 1: A: 40000 B: 65536 C:-1 Mtl::x");
    EXPECT_EQ(f.a, 40000);
    EXPECT_EQ(f.b, 65536);
    EXPECT_EQ(f.c, -1);
    // 40000 passes the signed 16-bit limit but fits unsigned; 65536 wraps to 0 and -1 to 65535.
    EXPECT_EQ(plg::vertex_field(f.a), 40000);
    EXPECT_EQ(plg::vertex_field(f.b), 0);
    EXPECT_EQ(plg::vertex_field(f.c), 65535);
    EXPECT_EQ(f.material, std::optional<std::string_view>(":x"));
    // An empty material after Mtl: differs from no Mtl: at all, which leaves the optional unset.
    f = face_of("Face 2: C:4 Mtl:");
    EXPECT_EQ(f.material, std::optional<std::string_view>(""));
    f = face_of("Face 3: C:4");
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.c, 4);
    EXPECT_FALSE(f.material);
}

} // namespace
