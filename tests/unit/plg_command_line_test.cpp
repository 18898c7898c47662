/*
 * Checks how command-line words become a number or a set of conversion settings, and how wrong
 * ones end the run. plg::number_argument parses one word; plg::start_conversion sorts words into
 * options, scale and name, writes the opening comment line and warns about extras. A wrong command
 * line arrives as a thrown plg::RunFailure, whose status, stream and message the tests compare.
 * FilterRun supplies streams in memory, so both outputs can be read back as strings.
 */
#include "plg/command_line.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The failure message ends with this text after a line break, so the expected messages below spell
// it out.
constexpr const char *usage_line = "Usage: tool [scale]\n";

TEST(NumberArgument, ANumberIsUsedAsGiven) {
    const struct {
        const char *text;
        double value;
    } rows[] = {
        {"2", 2},
        {"0", 0},
        {"-0.5", -0.5},
        {"+1e1", 10},
        {".5", 0.5},
        {"2.", 2},
        {" \t2.5 ", 2.5},
        {"1E-2", 0.01},
        {"-3", -3},
        {"16777217", 16777217},
        {"1e400", INFINITY}, // a number, however large; the coordinates say it does not fit
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(plg::number_argument<double>(row.text, "scale", usage_line), row.value);
    }
    EXPECT_EQ(plg::number_argument<float>("0.1", "scale", usage_line), 0.1f);
    // -0 and 0 compare equal, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(plg::number_argument<float>("-0", "scale", usage_line)));
}

TEST(NumberArgument, AnythingElseIsAWrongCommandLine) {
    // The whole word has to be a number. "1e" is refused for its leftover "e", although
    // plg::read_real takes 1 from the same text, and "inf" is refused although 1e400 may become
    // infinity.
    for (const char *text : {"", " ", "abc", "2x", "7cm", "0,5", "1 2", "--1", "-d", "inf", "nan",
                             "0x10", "1e", "2.5e0xyz", "house"}) {
        SCOPED_TRACE(text);
        try {
            // The last argument is the status the failure must carry, and "distance" the word its
            // message must use.
            plg::number_argument<float>(text, "distance", usage_line, 9);
            ADD_FAILURE() << "accepted";
        } catch (const plg::RunFailure &failure) {
            EXPECT_EQ(failure.status, 9);
            EXPECT_EQ(failure.stream, plg::RunFailure::named_error);
            EXPECT_EQ(failure.message, "the distance \"" + std::string(text) +
                                           "\" is not a number\nUsage: tool [scale]\n");
        }
    }
}

// The streams of a filter run in memory, and what it wrote.
struct FilterRun {
    // Members are built in this order and destroyed in reverse, so each sink or source has to
    // stand before the writer or reader made from it.
    plg::StringSink out_sink, err_sink;
    plg::TextWriter out{out_sink}, err{err_sink};
    plg::MemorySource in_source{""};
    plg::TextReader in{in_source};

    std::optional<plg::ConversionSettings> start(const plg::Arguments &args) {
        static constexpr plg::FilterUsage usage{"tool", "a thing", "tool [-d] [scale [name]]", "",
                                                "Created by TOOL"};
        auto settings = plg::start_conversion(args, {in, out, err}, usage,
                                              plg::FilterOptions::others_ignored, "thing");
        // The writers may still hold text, so both are flushed before a test looks at the sinks.
        out.flush();
        err.flush();
        return settings;
    }
};

// Words that start with a dash are options only before the scale; after it, "-d" is the name. Only
// the exact lower-case "-d" sets double_sided. Without a scale or name, the settings hold 1 and
// the default name "thing".
TEST(StartConversion, OptionsAreWholeWordsAndTheNameIsTakenAsTyped) {
    const struct {
        plg::Arguments args;
        bool double_sided;
        float scale;
        const char *name;
        const char *warning;
    } rows[] = {
        {{}, false, 1, "thing", ""},
        {{"-d", "2", "box"}, true, 2, "box", ""},
        {{"-d10"}, false, 1, "thing", ""}, // an option ignored, not "-d"
        {{"-double", "-D", "3"}, false, 3, "thing", ""},
        {{"2", "-d"}, false, 2, "-d", ""}, // after the scale, the name
        // The object writer makes any name read back.
        {{"2", "my box"}, false, 2, "my box", ""},
        {{"2", ""}, false, 2, "", ""},
        {{"2", "a-b", "x"},
         false,
         2,
         "a-b",
         "tool: warning: ignoring the extra argument \"x\"\r\n"},
        {{"0", "n", "x y", ""},
         false,
         0,
         "n",
         "tool: warning: ignoring the extra arguments \"x y\" \"\"\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        FilterRun run;
        const auto settings = run.start(row.args);
        // Stops the test here when there are no settings, since the next lines dereference them.
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->double_sided, row.double_sided);
        EXPECT_EQ(settings->scale, row.scale);
        EXPECT_EQ(settings->name, row.name);
        // Extra arguments are quoted one by one, so even an empty one shows as "" in the warning.
        EXPECT_EQ(run.err_sink.text, row.warning);
        EXPECT_EQ(run.out_sink.text, "# Created by TOOL\r\n");
    }
}

// Position decides what a word is: "-d10" is passed over as an option, so "box" takes the place of
// the scale, and in the second row "box" stands there though a number follows.
TEST(StartConversion, AWrongCommandLineWritesNothing) {
    const struct {
        plg::Arguments args;
        const char *problem;
    } rows[] = {
        {{"-d10", "box"}, "the scale \"box\" is not a number"},
        {{"box", "2"}, "the scale \"box\" is not a number"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        FilterRun run;
        try {
            run.start(row.args);
            ADD_FAILURE() << "accepted";
        } catch (const plg::RunFailure &failure) {
            EXPECT_EQ(failure.status, plg::status_usage);
            EXPECT_EQ(failure.message,
                      std::string(row.problem) + "\nUsage: tool [-d] [scale [name]]\n");
        }
        EXPECT_EQ(run.out_sink.text, "");
    }
}

} // namespace
