/*
 * Turns the program's arguments into an Options value, or ends with a message and the usage text.
 * parse_command_line walks the arguments once; small readers check the text of a value and report
 * a bad one through usage_error, which does not return. Conflicts between options are looked for
 * after the loop, so the order of the options does not matter there. The outputs are then compared
 * with the input file, because writing over it would destroy what is to be read.
 */
#include "plgview/command_line.hpp"

#include "plgview/plgview.hpp"

#include "plg/command_line.hpp"
#include "plg/option_values.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace plgview {

const char *const usage_synopsis = "plgview [OPTION]... [FILE.plg | -]";

namespace {

// Follows the message of a usage error and also opens the help text, so a new option has to be
// added here, in the option list of write_usage and in the chain of parse_command_line.
constexpr const char *usage_lines =
    "usage: plgview [--view V | --from X,Y,Z] [--size N] [--shading S] [--marks on|off]\n"
    "               [--edges] [--object NAME]... [--max-problems N] [-o PICTURE.png]\n"
    "               [--html PAGE.html] [FILE.plg | -]\n";

// A command line that cannot be followed: the message says why, the usage
// follows it.
[[noreturn]] void usage_error(const std::string &message) {
    // This call must not return: the function is marked noreturn, and the readers below have no
    // return statement after their error branch.
    plg::fail_usage(message, usage_lines, status_usage);
}

std::optional<std::string> option_value(const plg::Arguments &args, std::size_t &i,
                                        std::string_view long_name, std::string_view short_name) {
    // The index goes on by reference, so the loop in parse_command_line continues from wherever
    // this call leaves it.
    return plg::option_value(args, i, long_name, short_name, usage_lines, status_usage);
}

// The whole text as a decimal integer from `low` to `high`.
template <class Integer>
std::optional<Integer> whole_integer(const std::string &text, Integer low, Integer high) {
    Integer value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All the text must be used up: "12x" stops at the x and is refused, as are empty text and a
    // number too large for the type. from_chars skips no blanks and takes no plus sign, so " 12"
    // and "+12" are refused too.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

int size_of(const std::string &text) {
    if (std::optional<int> size = whole_integer(text, smallest_size, largest_size))
        return *size;
    // The message takes its limits from the same constants as the check, so the two cannot drift
    // apart.
    usage_error("--size takes a number of pixels from " + std::to_string(smallest_size) + " to " +
                std::to_string(largest_size) + ", not '" + text + "'");
}

std::size_t max_problems_of(const std::string &text) {
    // For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
    // wrapping round to a huge count.
    if (auto n = whole_integer<std::size_t>(text, 0, std::numeric_limits<std::size_t>::max()))
        return *n;
    usage_error("--max-problems takes a number of lines from 0 up, not '" + text + "'");
}

View view_of(const std::string &text) {
    if (std::optional<View> view = view_named(text))
        return *view;
    usage_error("--view takes iso, front, top, side or all, not '" + text + "'");
}

// One of two words: true for the first.
bool choice_of(const std::string &text, const char *option, const char *yes, const char *no) {
    // The comparison is exact, capitals included. Any third word ends in the error instead of
    // counting as the second choice.
    if (text == yes || text == no)
        return text == yes;
    usage_error(std::string(option) + " takes " + yes + " or " + no + ", not '" + text + "'");
}

std::string shortest_text(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.50 becomes 0.5; 32 characters are enough for that.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// "X,Y,Z": three decimal numbers, not all 0. Sets the direction and the
// label of its panel.
void read_direction(const std::string &text, PictureSettings &settings) {
    // Ends the program through usage_error, so the code after a call to it can rely on the check
    // having passed.
    const auto bad = [&]() {
        usage_error("--from takes a direction X,Y,Z of three numbers, not all 0, not '" + text +
                    "'");
    };
    Vector3 direction;
    double *coordinates[] = {&direction.x, &direction.y, &direction.z};
    const char *at = text.data(), *end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // The end is tested before the character is read, and the same test steps over the comma.
        if (i > 0 && (at == end || *at++ != ','))
            bad();
        // from_chars reads a minus sign but not a plus, so a plus is skipped here.
        if (at != end && *at == '+')
            ++at;
        const auto [next, ec] = std::from_chars(at, end, *coordinates[i]);
        // from_chars also reads "inf" and "nan" as numbers, hence the test for finite values.
        if (ec != std::errc() || !std::isfinite(*coordinates[i]))
            bad();
        at = next;
    }
    // Text left after the third number is an error, as in "1,2,3,4". camera_from serves here as
    // the test for a direction of all zeros; its camera is thrown away.
    if (at != end || !camera_from(direction))
        bad();
    // The numbers are stored as given, not scaled to length 1, so the label can show them:
    // "+1,0.50,-2" is labelled "from 1,0.5,-2".
    settings.from = direction;
    settings.from_label = "from " + shortest_text(direction.x) + "," + shortest_text(direction.y) +
                          "," + shortest_text(direction.z);
}

// True when writing `output` would replace the file read: the same name, or
// another name (a link, a path through another folder) of that file, or the
// file that standard input reads.
bool replaces_input(const std::string &output, const Options &options) {
    struct stat picture {
    }, input{};
    // An empty name means that this output was not asked for. When stat fails, no existing file
    // was found under the name, so there is none to compare.
    if (output.empty() || ::stat(output.c_str(), &picture) != 0)
        return false;
    const int found = options.input == "-" ? ::fstat(STDIN_FILENO, &input)
                                           : ::stat(options.input.c_str(), &input);
    // Device and inode number together identify a file whatever name leads to it. The input must
    // be a regular file, so a terminal, a pipe or a device such as /dev/null used on both sides is
    // not refused.
    return found == 0 && S_ISREG(input.st_mode) && picture.st_dev == input.st_dev &&
           picture.st_ino == input.st_ino;
}

} // namespace

Options parse_command_line(const plg::Arguments &args) {
    Options options;
    PictureSettings &picture = options.picture_settings;
    bool file_given = false, options_ended = false, view_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" is too short to be an option and so counts as the file name for standard
        // input. After "--" every argument is a file name, even one that begins with a dash.
        const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!option) {
            if (file_given)
                usage_error("more than one file: '" + options.input + "' and '" + arg + "'");
            options.input = arg;
            file_given = true;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help and version return at once: later arguments are not read and the checks after
            // the loop are skipped. A mistake earlier on the line has already ended the program.
            options.action = Options::Action::help;
            return options;
        } else if (arg == "--version") {
            options.action = Options::Action::version;
            return options;
        } else if (arg == "--edges") {
            picture.edges = true;
        } else if (auto view = option_value(args, i, "--view", "")) {
            picture.view = view_of(*view);
            // Recorded separately because picture.view holds a view either way and cannot show
            // whether one was asked for; picture.from is empty until --from sets it.
            view_given = true;
        } else if (auto from = option_value(args, i, "--from", "")) {
            read_direction(*from, picture);
        } else if (auto size = option_value(args, i, "--size", "")) {
            picture.size = size_of(*size);
        } else if (auto shading = option_value(args, i, "--shading", "")) {
            picture.shading = choice_of(*shading, "--shading", "all", "renderer")
                                  ? Shading::all
                                  : Shading::renderer;
        } else if (auto marks = option_value(args, i, "--marks", "")) {
            options.marks = choice_of(*marks, "--marks", "on", "off");
        } else if (auto object = option_value(args, i, "--object", "")) {
            // Names add up over repeated options, whereas a repeated --size or --view replaces the
            // earlier value.
            options.objects.push_back(*object);
        } else if (auto max = option_value(args, i, "--max-problems", "")) {
            options.max_problems = max_problems_of(*max);
        } else if (auto output = option_value(args, i, "--output", "-o")) {
            if (output->empty() || *output == "-")
                usage_error("-o takes the name of a PNG file");
            options.picture = *output;
        } else if (auto page = option_value(args, i, "--html", "")) {
            if (page->empty() || *page == "-")
                usage_error("--html takes the name of an HTML file");
            options.page = *page;
        } else {
            // Reached when no branch above recognised the argument, so a new option needs its
            // branch before this one.
            usage_error("unknown option '" + arg + "'");
        }
    }
    if (view_given && picture.from)
        usage_error("--view and --from cannot be used together");
    // The test for an empty page is needed because both names are empty when neither output is
    // asked for, and they would compare equal.
    if (!options.page.empty() && options.page == options.picture)
        usage_error("-o and --html name the same file '" + options.page + "'");
    // The file read, by the name given for it (the output's, when it is standard input).
    const auto read_as = [&](const std::string &output) {
        return options.input == "-" ? output : options.input;
    };
    // Done after the loop, since the file name may come after -o or --html on the command line.
    if (replaces_input(options.picture, options))
        usage_error("-o names the file read: the picture would replace '" +
                    read_as(options.picture) + "'");
    if (replaces_input(options.page, options))
        usage_error("--html names the file read: the page would replace '" + read_as(options.page) +
                    "'");
    return options;
}

// The limits, defaults and exit statuses are written out as plain text, so a change to the values
// used elsewhere, such as smallest_size or largest_size, has to be repeated here by hand.
void write_usage(plg::TextWriter &out) {
    out << usage_lines;
    out << "Reads a PLG file (standard input when FILE is - or missing), reports on every\n"
           "object in it and on the problems found, one per line as FILE:LINE: problem,\n"
           "with -o draws the objects into a PNG picture, and with --html writes a page\n"
           "in which a browser turns them and finds each problem.\n"
           "  --view V          iso (the default), front, top, side, or all (the four in a grid)\n"
           "  --from X,Y,Z      look from the direction X,Y,Z instead (y is up)\n"
           "  --size N          the picture's width and height in pixels, 16 to 4096 (default "
           "512)\n"
           "  --shading S       all (the default): light shades every polygon; renderer:\n"
           "                    fixed colours flat, as the renderer draws them\n"
           "  --marks on|off    draw what the report names in magenta (default on)\n"
           "  --edges           draw the outline of every polygon\n"
           "  --object NAME     report on and draw only the objects of this name (repeatable)\n"
           "  --max-problems N  list at most N problems (default 100); the counts stay whole\n"
           "  -o PICTURE        write the picture to the file PICTURE\n"
           "  --html PAGE       write the page to the file PAGE (one self-contained\n"
           "                    HTML file; it starts from the view and the settings above)\n"
           "  -h, --help        show this text\n"
           "  --version         show the version\n"
           "Exit status: 0 no problem found, 1 problems found, 2 input that is not PLG or\n"
           "cannot be read, an object named that the file does not hold, or a bad command\n"
           "line, 74 standard output, the picture or the page could not be written.\n";
}

} // namespace plgview
