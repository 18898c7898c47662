/*
 * Checks how material names get their surface codes: composing a code from typed answers, reading
 * name and code pairs, asking for unknown names, and adding the answers to material.def. Session
 * joins a MaterialDatabase to scripted answers and captured output. Its load feeds text straight
 * to the reader, so the file on disk holds only what answering prompts has saved. The tests in
 * namespace append instead call append_materials on a file they have written, and look at its
 * bytes afterwards.
 */
#include "kestrio/material_database.hpp"
#include "plg/run_failure.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using kestrio::MaterialDatabase;

// For a cosine, metal or glass key the first number gives four bits above the eight of the second:
// 'm' with 4 and 7 is 0x2000 + 0x400 + 7 = 0x2407. Larger numbers lose their high bits, so 'x'
// with 20 keeps 4 and gives 0x1400. For 'f' the first number's low 16 bits are the whole code and
// the second is ignored: 65541 gives 5.
TEST(ComposeMaterialCode, KeysChooseTheShadingAndKeepTheLowBitsOfEachField) {
    struct Row {
        unsigned char key;
        std::int64_t first, second;
        std::uint16_t code;
    } rows[] = {
        {'m', 4, 7, 0x2407},    {'M', 4, 7, 0x2407},    {'g', 11, 0, 0x3B00},
        {'G', 0, 255, 0x30FF},  {'c', 1, 200, 0x11C8},  {'x', 20, 0, 0x1400},
        {'\r', 20, 5, 0x1405},  {' ', 17, 256, 0x1100}, {'m', -1, -1, 0x2FFF},
        {'F', 300, 99, 300},    {'f', 40000, 0, 40000}, {'F', -1, 0, 0xFFFF},
        {'F', 65536 + 5, 0, 5},
    };
    for (const Row &r : rows)
        EXPECT_EQ(kestrio::compose_material_code(r.key, r.first, r.second), r.code)
            << "key " << int(r.key) << " numbers " << r.first << ", " << r.second;
}

// Expected between the key prompt and the base colour prompt for metal and glass; a fixed colour
// is asked for without it.
const std::string colour_list = "\r\n\r\n  1 = Red\r\n  2 = Orange\r\n  3 = Pink\r\n  4 = Beige"
                                "\r\n  5 = Lt Yellow\r\n  6 = Yellow\r\n  7 = Lt green"
                                "\r\n  8 = Green\r\n  9 = Turqoise\r\n 10 = Lt Blue"
                                "\r\n 11 = Blue\r\n 12 = Lt Purple\r\n 13 = Purple"
                                "\r\n 14 = Dk gray\r\n 15 = Lt Gray\r\n";

// A scratch folder, removed with everything in it.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kestrio-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    // remove_all takes a path that no longer exists as nothing to do, so a test may remove the
    // folder itself.
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// A file that cannot be opened reads as empty, so an empty result does not tell a missing file
// from one without bytes.
std::string contents_of(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A database in a scratch folder whose prompts are answered from `answers`,
// as if piped.
struct Session {
    // With the default empty answers any prompt ends the run by an exception, so a lookup that
    // returns a code in such a session proves that the name was already in the table.
    explicit Session(std::string answers_text = "")
        : answers(std::move(answers_text)), source(answers), in(source), out(sink),
          console(in, out), def_path(folder.path + "/material.def"),
          materials(def_path, out, console) {}

    // The text is not written to def_path, although the warnings name that file.
    void load(std::string_view def) {
        plg::MemorySource def_source(def);
        plg::TextReader def_reader(def_source);
        materials.read_entries(def_reader);
    }
    // What material.def holds: the materials added so far.
    std::string added() const { return contents_of(def_path); }
    // Gives everything printed since the session began, not just what is new since the last call.
    // The flush brings text still held by the writer into the sink.
    std::string printed() {
        out.flush();
        return sink.text;
    }

    // Members are built in the order they are declared, and each of the later ones uses earlier
    // ones: def_path needs the folder, the reader its source, the console both streams, and the
    // database all of these. Keep this order.
    ScratchFolder folder;
    std::string answers;
    plg::MemorySource source;
    plg::TextReader in;
    plg::StringSink sink;
    plg::TextWriter out;
    kestrio::StandardConsole console;
    std::string def_path;
    MaterialDatabase materials;
};

TEST(LoadMaterialDatabase, ReadsNameAndCodePairsAndPassesOverTheRestOfALineWithout) {
    Session s;
    s.load("GLASS_1 12543\r\n  neg\t-1\n\n  # metals\nBROKEN abc\nWRAP 65537 after\nHEX 0x10\n"
           "ALONE\nLOST 3");
    EXPECT_EQ(s.materials.size(), 4u);
    EXPECT_EQ(s.materials.material_surface_code("glass_1"), 0x30FF);
    EXPECT_EQ(s.materials.material_surface_code("NEG"), 0xFFFF);
    EXPECT_EQ(s.materials.material_surface_code("wrap"), 1);
    EXPECT_EQ(s.materials.material_surface_code("lost"), 3);
    // Neither loading nor looking up a known name writes to the file.
    EXPECT_EQ(s.added(), "");
    std::string warnings;
    for (int line : {5, 6, 7, 8})
        warnings += "\r\nWarning: line " + std::to_string(line) + " of " + s.def_path +
                    ": a material name without a decimal code after it; the rest of the line is "
                    "passed over";
    EXPECT_EQ(s.printed(), warnings + "\r\nWarning: line 9 of " + s.def_path +
                               ", the last, has no line end: a run stopped while it wrote may "
                               "have cut it short; it is read as it stands");
}

// The pairs of a text, "NAME CODE" each, and the lines of the names without
// a code, "!LINE" each.
std::string pairs_of(std::string_view text) {
    plg::MemorySource source(text);
    plg::TextReader in(source);
    kestrio::MaterialPairs pairs(in);
    kestrio::Material material;
    std::string found;
    // The line is asked for right after a failed read, while it still names the line of the name
    // and not the place where the search for its code stopped.
    for (kestrio::MaterialPairs::Result read;
         (read = pairs.next(material)) != kestrio::MaterialPairs::end;)
        found += read == kestrio::MaterialPairs::pair
                     ? material.name + ' ' + std::to_string(material.code) + ';'
                     : '!' + std::to_string(pairs.line()) + ';';
    return found;
}

TEST(MaterialPairs, AnyNumberOnALineAndACodeOnALaterLine) {
    struct Row {
        std::string_view text, pairs;
    } rows[] = {
        {"DARK -25536 LATE 3", "DARK 40000;LATE 3;"},
        {"DARK\n-25536\nLATE\n\n# a comment\n 3 RED 1", "DARK 40000;LATE 3;RED 1;"},
        {"\tRED\t-2\r\n", "RED 65534;"},
        {"RED#1 2 #x 3", "RED#1 2;#x 3;"},
        {" #RED 1\n   \n", ""},
        // A name without a decimal code: the rest of its line is passed over,
        // and reading goes on at the next line.
        {"A 1 B x C 3\nD 4", "A 1;!1;D 4;"},
        {"A 1 B 12abc\nD 4", "A 1;!1;D 4;"},
        {"A 0x10\nD 4", "!1;D 4;"},
        {"A\nB 2", "!1;B 2;"},
        {"A\n# c\n\nB 2 C", "!1;B 2;!4;"},
        {"LONE", "!1;"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(pairs_of(r.text), r.pairs) << r.text;
}

TEST(LoadMaterialDatabase, KeepsNamesOfAnyLength) {
    Session s;
    // A name cut to some shorter length while reading would not be found by the full name below.
    std::string name(5000, 'N');
    s.load(name + " 7\n");
    EXPECT_EQ(s.materials.material_surface_code(name), 7);
}

TEST(LoadMaterialDatabase, ALastLineWithoutALineEndIsReadWithAWarning) {
    const std::string warning = ", the last, has no line end: a run stopped while it wrote may "
                                "have cut it short; it is read as it stands";
    Session s;
    s.load("GOLD 8200\nLOST 3");
    EXPECT_EQ(s.materials.material_surface_code("LOST"), 3);
    EXPECT_EQ(s.printed(), "\r\nWarning: line 2 of " + s.def_path + warning);
    // A name cut before its code is passed over, and asked for again.
    Session cut("f\n8200\n");
    cut.load("RED 1\nGOL");
    EXPECT_EQ(cut.materials.size(), 1u);
    // The two warnings concern the same line but are separate: first the name without a code, then
    // the missing line end.
    EXPECT_EQ(cut.printed(), "\r\nWarning: line 2 of " + cut.def_path +
                                 ": a material name without a decimal code after it; the rest "
                                 "of the line is passed over\r\nWarning: line 2 of " +
                                 cut.def_path + warning);
    // Ended lines, blank or comment lines last, and a Ctrl-Z after a line end: no warning.
    for (const char *ended : {"A 1\n", "A 1\r\n\x1a", "A 1\n   ", "A 1\n# note"}) {
        // A new session for each text, since output adds up within one.
        Session quiet;
        quiet.load(ended);
        EXPECT_EQ(quiet.printed(), "") << ended;
    }
}

TEST(LoadMaterialDatabase, NamesCountOnceAndTheFirstCodeOfANameHolds) {
    std::string def;
    // These are 300 pairs, well past the limit on materials, but they differ in letter case only
    // and so take one place. The first pair, SAME 0, sets the code.
    for (int i = 0; i < 150; ++i)
        def += "SAME " + std::to_string(i) + "\nsame 7\n";
    Session s;
    s.load(def + "OTHER 2\n");
    EXPECT_EQ(s.materials.size(), 2u);
    EXPECT_EQ(s.materials.material_surface_code("Same"), 0);
}

TEST(LoadMaterialDatabase, NinetyNineEntriesLoadAndAHundredEndTheRun) {
    std::string def;
    for (int i = 0; i < 99; ++i)
        def.append("M")
            .append(std::to_string(i))
            .append(" ")
            .append(std::to_string(i))
            .append("\n");
    // 99 names are the most the table holds. The hundredth ends the run, although the message
    // speaks of more than 100.
    Session fits;
    fits.load(def);
    EXPECT_EQ(fits.materials.size(), 99u);
    EXPECT_EQ(fits.printed(), "");

    Session full;
    try {
        full.load(def + "M99 99\n");
        FAIL() << "the load limit did not end the run";
    } catch (const plg::RunFailure &ended) {
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.stream, plg::RunFailure::output);
        EXPECT_EQ(ended.message, "KerWham!\a Oh no!\a Please!\a Spare me this!\a Oh Oh!\a"
                                 "MATERIALS.DEF has more than 100 materials!");
    }
    // The message travels in the exception; the console gets nothing.
    EXPECT_EQ(full.printed(), "");
}

TEST(MaterialSurfaceCode, AsksOncePerNameIgnoringLetterCaseAndSavesEachAnswerAtOnce) {
    // The answers suffice for two names, so a second question about RED or Red would run into the
    // wrong answers or the end of input. Metal with 4 and 7 is 0x2407, which is 9223 in the file.
    Session s("m\n4\n7\nF\n300\n");
    EXPECT_EQ(s.materials.material_surface_code("RED"), 0x2407);
    // Checked before the next name is asked for, which shows that the answer was saved at once and
    // not at the end of the run.
    EXPECT_EQ(s.added(), "RED 9223\r\n");
    EXPECT_EQ(s.materials.material_surface_code("red"), 0x2407);
    EXPECT_EQ(s.materials.material_surface_code("BLUE"), 300);
    EXPECT_EQ(s.materials.material_surface_code("Red"), 0x2407);
    EXPECT_EQ(s.added(), "RED 9223\r\nBLUE 300\r\n");
    EXPECT_EQ(s.printed(), "\r\nMaterial RED Fixed/Cosine/Metal/Glass: " + colour_list +
                               "\r\nMetal base color: (1 - 15) ->"
                               "\r\nColor cycle offset (0 - 255) ->"
                               "\r\nResulting cidx = 9223 (9223)\r\n"
                               "\r\nMaterial BLUE Fixed/Cosine/Metal/Glass: "
                               "\r\nFixed color index ->"
                               "\r\nResulting cidx = 300 (300)\r\n");
}

TEST(MaterialSurfaceCode, AnswerThatIsNotANumberIsAskedAgain) {
    // The blank line after g is passed over without a new prompt. "abc 9" and "-" are each refused
    // as a whole line, the 9 included, so the colour is asked for three times until 11 comes. "+x"
    // is refused and " 12" taken, which makes two offset prompts. The code is 0x3000 + 0xB00 + 12
    // = 15116.
    Session s("g\n\nabc 9\n-\n11\n+x\n 12\n");
    EXPECT_EQ(s.materials.material_surface_code("ICE"), 0x3B0C);
    const std::string colour = "\r\nGlass base color: (1 - 15) ->";
    const std::string offset = "\r\nColor cycle offset (0 - 255) ->";
    EXPECT_EQ(s.printed(), "\r\nMaterial ICE Fixed/Cosine/Metal/Glass: " + colour_list + colour +
                               colour + colour + offset + offset +
                               "\r\nResulting cidx = 15116 (15116)\r\n");
}

TEST(MaterialSurfaceCode, EndOfInputAtAPromptEndsTheRunNamingTheMaterial) {
    // The input ends at each prompt in turn: the key, the base colour, the offset, the offset
    // again after a refused answer, and the fixed index.
    for (std::string answers : {"", "\n\n", "c\n", "c\n3\n", "c\n3\nxyz\n", "F\n"}) {
        Session s(answers);
        try {
            s.materials.material_surface_code("STONE_WALL");
            // ADD_FAILURE lets the loop go on to the remaining answers, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no end of run for answers '" << answers << "'";
        } catch (const plg::RunFailure &ended) {
            EXPECT_EQ(ended.status, 1);
            EXPECT_EQ(ended.message, "\nEnd of input: no surface given for material STONE_WALL\n")
                << answers;
        }
    }
}

// An answer that cannot be saved when it is given (here its folder is gone)
// is saved with the next attempt that can.
TEST(MaterialSurfaceCode, AnswersNotSavedAreTriedAgain) {
    using Saved = MaterialDatabase::Saved;
    Session s("f\n1\nf\n2\n");
    std::filesystem::remove_all(s.folder.path);
    // The code is still returned and used when saving it fails.
    EXPECT_EQ(s.materials.material_surface_code("FIRST"), 1);
    EXPECT_EQ(s.materials.save_unsaved_materials(), Saved::not_written);
    // The backslash between the question marks keeps them and the exclamation mark from forming a
    // trigraph; the text itself has two plain question marks.
    EXPECT_EQ(s.materials.unsaved_message(Saved::not_written),
              "KerWham! Could not save material database!!?\?!! (" + s.def_path +
                  ": No such file or directory)\n");
    std::filesystem::create_directory(s.folder.path);
    EXPECT_EQ(s.materials.material_surface_code("SECOND"), 2);
    // The earlier answer is written along with the new one, in the order in which the names were
    // asked for.
    EXPECT_EQ(s.added(), "FIRST 1\r\nSECOND 2\r\n");
    EXPECT_EQ(s.materials.save_unsaved_materials(), Saved::all);
}

// The table bounds the names by itself: a run whose answers cannot be saved
// still ends at the hundredth, keeping the ninety-ninth.
TEST(MaterialSurfaceCode, TheHundredthNameEndsTheRunAlsoWhenNoAnswerCanBeSaved) {
    std::string def;
    for (int i = 0; i < 98; ++i)
        def += "M" + std::to_string(i) + " " + std::to_string(i) + "\n";
    // Answers for the hundredth name are at hand too, so it is the limit and not the end of input
    // that ends the run.
    Session s("f\n1\nf\n2\n");
    s.load(def);
    std::filesystem::remove_all(s.folder.path);
    EXPECT_EQ(s.materials.material_surface_code("NINETY_NINTH"), 1);
    EXPECT_EQ(s.materials.size(), 99u);
    try {
        s.materials.material_surface_code("HUNDREDTH");
        ADD_FAILURE() << "the hundredth name did not end the run";
    } catch (const plg::RunFailure &ended) {
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.message, "KerWham!\a Oh no! Repent!\a The end is near!\a"
                                 "You have tried to make more than 100 materials!");
    }
    // The refused name must not stay in the table.
    EXPECT_EQ(s.materials.size(), 99u);
    std::filesystem::create_directory(s.folder.path);
}

// A name that would begin a comment line is saved so that it reads back, and
// looked up by the same rule, so it is asked once.
TEST(MaterialName, ReadsBackFromMaterialDef) {
    const struct {
        const char *face, *name;
    } rows[] = {
        {"RED PLASTIC", "RED_PLASTIC"},
        {" a\tb\vc\fd  ", "_a_b_c_d__"},
        {"", "NO_MATERIAL"},
        {"#PAINT", "_PAINT"},
        {"#", "_"},
        {"A#B", "A#B"},
        {" #x", "_#x"},
    };
    for (const auto &row : rows) {
        std::string name;
        kestrio::make_material_name(row.face, name);
        EXPECT_EQ(name, row.name) << row.face;
        // Reads the name back through the parser, as a line of material.def would be.
        EXPECT_EQ(pairs_of(name + " 5\r\n"), name + " 5;");
    }
}

// The file and the console show the code as a signed 16-bit number, 40000 - 65536 = -25536, while
// the lookup returns 40000. Reading -25536 back gives the same 16 bits.
TEST(MaterialSurfaceCode, CodesFromBit15UpAreSavedNegative) {
    Session s("f\n40000\n");
    EXPECT_EQ(s.materials.material_surface_code("DARK"), 40000);
    EXPECT_EQ(s.added(), "DARK -25536\r\n");
    EXPECT_EQ(s.printed(), "\r\nMaterial DARK Fixed/Cosine/Metal/Glass: \r\nFixed color index ->"
                           "\r\nResulting cidx = -25536 (-25536)\r\n");
}

} // namespace

namespace append {

// material.def in a scratch folder, extended by append_materials.
struct DefFile {
    explicit DefFile(std::string_view text) : path(folder.path + "/material.def") {
        // The stream is a temporary, destroyed at the end of this statement, so the text is in the
        // file before append opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The outcome and the error are kept in members for the test to look at. A second call uses
    // the same outcome, so append_materials has to set it afresh each time.
    bool append(std::vector<kestrio::Material> materials, std::size_t limit = 100) {
        return kestrio::append_materials(path, materials, limit, outcome, error);
    }
    ScratchFolder folder;
    std::string path;
    kestrio::SaveOutcome outcome;
    std::string error;
};

TEST(AppendMaterials, ExtendsTheFileItselfKeepingEveryByte) {
    const struct {
        std::string_view before, after;
    } rows[] = {
        {"", "NEW 5\r\n"},
        {"# shared\r\nRED 1\r\n", "# shared\r\nRED 1\r\nNEW 5\r\n"},
        // A last line without its line end, cut short or typed so, is ended first.
        {"RED 1\nLOS", "RED 1\nLOS\r\nNEW 5\r\n"},
        {"RED 1\r", "RED 1\r\r\nNEW 5\r\n"},
        // What follows a Ctrl-Z is not read: new lines go before it.
        {"RED 1\r\n\x1a", "RED 1\r\nNEW 5\r\n\x1a"},
        {"RED 1\x1aold notes", "RED 1\r\nNEW 5\r\n\x1aold notes"},
    };
    for (const auto &row : rows) {
        DefFile def(row.before);
        // The second name for the same file is made before appending. Had the new text gone into
        // another file renamed over material.def, this link would still show the old bytes and the
        // inode number below would differ.
        const std::string link = def.folder.path + "/linked.def";
        ASSERT_EQ(::link(def.path.c_str(), link.c_str()), 0);
        struct stat before {};
        ::stat(def.path.c_str(), &before);
        ASSERT_TRUE(def.append({{"NEW", 5}})) << def.error;
        EXPECT_EQ(contents_of(def.path), row.after);
        // The same file: a hard link sees the new line.
        EXPECT_EQ(contents_of(link), row.after);
        struct stat after {};
        ::stat(def.path.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_FALSE(def.outcome.full());
    }
}

TEST(AppendMaterials, KeepsTheFilesCodeOfANameSavedMeanwhile) {
    DefFile def("GOLD 100\r\nsilver -25536\r\n");
    // gold differs from the file's 100, so the file's code stays and the conflict is reported with
    // both codes. SILVER 40000 is the same 16 bits as -25536 and is no conflict, but Silver 5 is
    // one. Only NEW is written.
    ASSERT_TRUE(def.append({{"gold", 200}, {"NEW", 1}, {"SILVER", 40000}, {"Silver", 5}}));
    EXPECT_EQ(contents_of(def.path), "GOLD 100\r\nsilver -25536\r\nNEW 1\r\n");
    ASSERT_EQ(def.outcome.saved_meanwhile.size(), 2u);
    EXPECT_EQ(def.outcome.saved_meanwhile[0].name, "gold");
    EXPECT_EQ(def.outcome.saved_meanwhile[0].saved_code, 100);
    EXPECT_EQ(def.outcome.saved_meanwhile[0].used_code, 200);
    EXPECT_EQ(def.outcome.saved_meanwhile[1].name, "Silver");
}

// The limit counts the distinct names in the file as it is when saving.
TEST(AppendMaterials, TheLimitCountsDistinctNamesInTheFile) {
    // The repeated m0 is the same name as M0, so the file holds 97 names in 194 lines. With the
    // limit of 100 at most 99 fit: A and B go in, and C, at position 2, is the first left out. The
    // call still succeeds, so a caller has to look at the outcome too.
    std::string names;
    for (int i = 0; i < 97; ++i)
        names += "M" + std::to_string(i) + " " + std::to_string(i) + "\r\nm0 0\r\n";
    DefFile def(names);
    ASSERT_TRUE(def.append({{"A", 1}, {"B", 2}, {"C", 3}}));
    EXPECT_EQ(contents_of(def.path), names + "A 1\r\nB 2\r\n");
    EXPECT_EQ(def.outcome.first_not_saved, 2u);
    // A is in the file by now and needs no further place, so a file without room does not count as
    // full for it.
    ASSERT_TRUE(def.append({{"A", 1}}));
    EXPECT_FALSE(def.outcome.full());
}

// The new line has 7 bytes and only 3 more fit, so the write stops partway and those bytes must be
// taken back. With a Ctrl-Z at the end, the new line goes over it, and the Ctrl-Z has to be put
// back as well.
TEST(AppendMaterials, AFailedWriteLeavesTheFileAsItWas) {
    for (std::string_view before : {std::string_view("R 1\r\n"), std::string_view("R 1\r\n\x1a")}) {
        DefFile def(before);
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error
        // that append_materials can report.
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        // Room for part of the new line only.
        struct rlimit limit = old;
        // Only the soft limit is lowered, since a process may raise that again up to the hard
        // limit without special rights.
        limit.rlim_cur = before.size() + 3;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = def.append({{"NEW", 5}});
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The size limit and the signal's handling hold for the whole process, so both are
        // restored before the checks, whose own output might go to a file.
        std::signal(SIGXFSZ, ignored);
        EXPECT_FALSE(saved);
        EXPECT_EQ(def.error, "File too large");
        EXPECT_EQ(contents_of(def.path), before);
    }
}

TEST(AppendMaterials, SaysWhyTheFileCannotBeWritten) {
    DefFile def("");
    std::filesystem::remove(def.path);
    std::filesystem::create_directory(def.path);
    EXPECT_FALSE(def.append({{"NEW", 5}}));
    EXPECT_EQ(def.error, "Is a directory");
    std::filesystem::remove(def.path);
    // The target is relative to the link's own folder, so the link points to itself and opening it
    // can never reach a file.
    std::filesystem::create_symlink("material.def", def.path);
    EXPECT_FALSE(def.append({{"NEW", 5}}));
    EXPECT_EQ(def.error, "Too many levels of symbolic links");
}

} // namespace append
