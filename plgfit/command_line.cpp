/*
 * Turns the arguments into Options, from left to right. The value readers hand back only numbers
 * that passed their range check, because usage_error throws instead of returning. An option given
 * twice keeps its last value.
 */
#include "plgfit/command_line.hpp"

#include "plgfit/plgfit.hpp"

#include "plg/command_line.hpp"
#include "plg/numbers.hpp"
#include "plg/option_values.hpp"

#include <charconv>
#include <string>
#include <string_view>

namespace plgfit {

namespace {

constexpr const char *usage_line = "usage: plgfit [options] < in.plg > out.plg\n";

[[noreturn]] void usage_error(const std::string &message) {
    plg::fail_usage(message, usage_line, status_usage);
}

// The index is passed by reference, so the shared reader can step over a value that is an argument
// of its own. An empty result sends parse_command_line on to its next branch.
std::optional<std::string> option_value(const plg::Arguments &args, std::size_t &i,
                                        std::string_view name) {
    return plg::option_value(args, i, name, "", usage_line, status_usage);
}

long long polygon_budget_of(const std::string &text) {
    long long value = 0;
    // from_chars stops at the first character it cannot use, so the test of `end` is what refuses
    // "12x" or "1.5". An empty text, a leading blank or plus sign, and a number too large for long
    // long all come back as an error in `ec`.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        usage_error("--polygons takes a whole number of polygons from 1 up, not '" + text + "'");
    return value;
}

double ratio_of(const std::string &text) {
    const std::optional<double> value = plg::whole_number<double>(text);
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // 1 is accepted and 0 is not.
    if (!value || !(*value > 0.0 && *value <= 1.0))
        usage_error("--ratio takes a fraction of the polygons above 0 and at most 1, not '" + text +
                    "'");
    return *value;
}

double error_of(const std::string &text) {
    const std::optional<double> value = plg::whole_number<double>(text);
    // The first comparison is negated to catch NaN, and the upper bound also keeps out infinity.
    // Unlike a ratio, an error of 0 is accepted.
    if (!value || !(*value >= 0.0) || *value > 1e30)
        usage_error("--error takes a fraction of the object's size from 0 up, not '" + text + "'");
    return *value;
}

} // namespace

Options parse_command_line(const plg::Arguments &args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Returning at once leaves later arguments unread, but earlier ones have been checked:
        // "--help --bogus" shows the help, while "--bogus --help" is an error.
        if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::help;
            return options;
        } else if (arg == "--version") {
            options.action = Options::Action::version;
            return options;
        } else if (arg == "--flip") {
            options.flip = true;
        } else if (arg == "--keep-winding") {
            options.keep_winding = true;
        } else if (arg == "--keep-seams") {
            options.keep_seams = true;
        } else if (auto polygons = option_value(args, i, "--polygons")) {
            options.polygons = polygon_budget_of(*polygons);
        } else if (auto ratio = option_value(args, i, "--ratio")) {
            options.ratio = ratio_of(*ratio);
        } else if (auto error = option_value(args, i, "--error")) {
            options.error = error_of(*error);
        } else if (arg == "-") {
            // Must be tested before the leading-dash branch, which would call it an unknown
            // option.
            continue; // standard input, the only input there is
        } else if (arg.starts_with('-')) {
            usage_error("unknown option '" + arg + "'");
        } else {
            usage_error("a file name ('" + arg +
                        "'): plgfit reads standard input, as in 'plgfit < " + arg + "'");
        }
    }
    // No combination is refused here: --flip with --keep-winding, or --polygons with --ratio,
    // comes back with both set.
    return options;
}

void write_usage(plg::TextWriter &out) {
    out << usage_line;
    // The limits named here repeat the checks above, such as 0 < R <= 1 in ratio_of, so the two
    // must change together.
    out << "Reads PLG objects from standard input and writes them to standard output\n"
           "fitted for the renderer: the polygons of each part turned to agree and to face\n"
           "outward, polygons with fewer than three distinct vertices and vertices that no\n"
           "polygon uses dropped. One report line per object goes to standard error.\n"
           "  --flip          reverse every polygon at the end (faces point inward)\n"
           "  --keep-winding  leave the order of every polygon as it is\n"
           "  --polygons N    reduce each object to at most N polygons\n"
           "  --ratio R       reduce each object to at most R times its polygons (0 < R <= 1)\n"
           "  --error E       let no reduction move the surface by more than E times the\n"
           "                  object's size; the budget gives way to it\n"
           "  --keep-seams    never move the borders between surface codes, even when the\n"
           "                  budget cannot be met without\n"
           "  -h, --help      show this text\n"
           "  --version       show the version\n"
           "Exit status: 0 fitted, 1 a bad command line, 2 input that is not sound PLG,\n"
           "71 out of memory, 74 standard output could not be written. See plgfit(1).\n";
}

} // namespace plgfit
