// The first stage of an object's conversion: the .aoff header file. A faulty
// line is reported and ignored, except a "type" other than polygon and a
// "geometry" line of another format or type, which stop the object.
#include "marvolt/off_object.hpp"

#include "marvolt/marvolt.hpp"

#include "plg/file_names.hpp"
#include "plg/letter_case.hpp"
#include "plg/numbers.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace marvolt {

namespace {

// One read of the header takes at most this many characters; the rest of a
// longer line comes with the next read, as a line of its own.
constexpr std::size_t header_read_size = 99;
// Enough for the longest form a header line takes here: keyword, kind, format, value, as in
// "geometry indexed_poly fff cube.geom".
constexpr std::size_t words_taken = 4;

// One header line, cut into words. Both the text and the words refer to the string that read()
// refills for the next line, so whatever must outlast the line is copied into the settings.
struct HeaderLine {
    const std::string &text;
    std::array<std::string_view, words_taken> words;
    std::size_t word_count = 0;
    // Counts reads, not lines of the file: a line of 150 characters takes two reads, so the
    // numbers in messages after it run one higher.
    long number;
};

// Keywords and values are compared ignoring the case of the letters a to z only.
bool same_word(std::string_view a, std::string_view b) { return plg::equal_ignoring_case(a, b); }

// Splits like "%s %s %s %s": at most four words, the rest ignored.
void split_words(HeaderLine &line) {
    plg::LineCursor cursor(line.text);
    while (line.word_count < words_taken) {
        const std::string_view word = plg::read_word(cursor);
        if (word.empty())
            break;
        // Entries from word_count on stay empty views, so the count has to be checked before a
        // later word is used.
        line.words[line.word_count++] = word;
    }
}

class HeaderReader {
  public:
    HeaderReader(const std::string &header_name, const std::string &input_name,
                 ObjectSettings &settings, plg::TextWriter &messages)
        : header_name_(header_name), input_name_(input_name), settings_(settings),
          messages_(messages) {}

    void read(plg::TextReader &header) {
        long line_number = 0;
        std::string text;
        while (header.read_chunk(text, header_read_size)) {
            ++line_number;
            // Only a '#' in the first column marks a comment. A line of nothing but spaces gets
            // past this test, yields no words and is reported as a syntax error.
            if (text[0] == '\n' || text[0] == '#')
                continue;
            HeaderLine line{text, {}, 0, line_number};
            split_words(line);
            // handle() and check_type() use the second word without checking for it; this test is
            // what guarantees it.
            if (line.word_count < 2)
                report("Syntax error", line);
            else
                handle(line);
        }
    }

  private:
    // A keyword that matches none of these is passed over without a message. When a keyword is
    // repeated, the later accepted line replaces the earlier.
    void handle(const HeaderLine &line) {
        std::string_view keyword = line.words[0];
        if (same_word(keyword, "name"))
            settings_.name = std::string(line.words[1]);
        else if (same_word(keyword, "type"))
            check_type(line);
        else if (same_word(keyword, "author"))
            settings_.author = line.text;
        else if (same_word(keyword, "copyright"))
            settings_.copyright = line.text;
        else if (same_word(keyword, "description"))
            settings_.description = line.text;
        else if (same_word(keyword, "vertex_order"))
            set_vertex_order(line);
        else if (same_word(keyword, "polygon_colors"))
            set_polygon_colors(line);
        else if (same_word(keyword, "geometry"))
            set_geometry(line);
    }

    void check_type(const HeaderLine &line) {
        if (!same_word(line.words[1], "polygon"))
            fail("skipping '" + input_name_ + "': not type 'polygon'\n");
    }

    // The second word is not looked at. A rejected line leaves the order as it was.
    void set_vertex_order(const HeaderLine &line) {
        if (!has_four_words(line))
            return;
        std::string_view order = line.words[3];
        if (!same_word(line.words[2], "s"))
            report("Unknown format for vertex_order", line);
        else if (same_word(order, "clockwise"))
            settings_.vertex_order = VertexOrder::clockwise;
        else if (same_word(order, "counter-clockwise") || same_word(order, "counterclockwise"))
            settings_.vertex_order = VertexOrder::counter_clockwise;
        else
            report("Unknown vertex ordering", line);
    }

    // The kind and the file name change together or not at all: read_polygon_colors() dereferences
    // the file name for a generic or indexed kind without testing it, so each rejection returns
    // before the name is stored.
    void set_polygon_colors(const HeaderLine &line) {
        if (!has_four_words(line))
            return;
        std::string_view kind = line.words[1];
        if (!same_word(line.words[2], "fff")) {
            report("Color format not 'fff'", line);
            return;
        }
        // This kind needs a fourth word too; the name is stored, but no colour file is opened for
        // it.
        if (same_word(kind, "default"))
            settings_.colour_kind = ColourKind::none;
        else if (same_word(kind, "generic"))
            settings_.colour_kind = ColourKind::generic;
        else if (same_word(kind, "indexed"))
            settings_.colour_kind = ColourKind::indexed;
        else {
            messages_ << "Unknown color type '" << kind << "' in line " << line.number
                      << " of file '" << header_name_ << "'\n";
            return;
        }
        settings_.colour_file = std::string(line.words[3]);
    }

    // A line with too few words is only reported, and convert_geometry() then falls back on the
    // input name with ".geom" unless an earlier line named a file. A wrong format or type ends the
    // object instead.
    void set_geometry(const HeaderLine &line) {
        if (!has_four_words(line))
            return;
        if (!same_word(line.words[2], "fff"))
            skip_object("Geometry format not 'fff'", line);
        if (!same_word(line.words[1], "indexed_poly"))
            skip_object("Geometry type not 'indexed_poly'", line);
        settings_.geometry_file = std::string(line.words[3]);
    }

    bool has_four_words(const HeaderLine &line) {
        // Splitting stops at four words, so equality here means four or more.
        if (line.word_count == words_taken)
            return true;
        report("Syntax error", line);
        return false;
    }

    [[noreturn]] void skip_object(std::string_view what, const HeaderLine &line) {
        fail(placed(what, line) + "Skipping file '" + input_name_ + "'\n");
    }

    void report(std::string_view what, const HeaderLine &line) { messages_ << placed(what, line); }

    std::string placed(std::string_view what, const HeaderLine &line) const {
        return std::string(what) + " in line " + std::to_string(line.number) + " of file '" +
               header_name_ + "'\n";
    }

    const std::string &header_name_;
    const std::string &input_name_;
    ObjectSettings &settings_;
    plg::TextWriter &messages_;
};

} // namespace

// Settings are filled in place, so without a header file they stay as the caller passed them, and
// the conversion goes on.
void read_header_stage(const std::string &input_name, ObjectSettings &settings,
                       plg::TextWriter &messages) {
    const std::string header_name = plg::file_with_suffix(input_name, ".aoff");
    auto source = plg::FileSource::open(header_name);
    if (!source) {
        messages << "File '" << header_name << "' not found; using defaults...\n";
        return;
    }
    messages << "Reading '" << header_name << "'...\n";
    plg::TextReader header(*source);
    HeaderReader(header_name, input_name, settings, messages).read(header);
}

} // namespace marvolt
