#include "marvolt/marvolt.hpp"
#include "marvolt/off_object.hpp"

#include "plg/command_line.hpp"
#include "plg/numbers.hpp"

#include <string>

namespace marvolt {

namespace {

constexpr double default_scale = 10.0;

bool is_option(const std::string &arg) { return !arg.empty() && arg[0] == '-'; }

bool is_scale_option(const std::string &arg) { return arg.size() >= 2 && arg[1] == 's'; }

constexpr const char *usage_line = "Usage: marvolt [-sscale] infile [infile ...]\n";
constexpr const char *usage =
    "Usage: marvolt [-sscale] infile [infile ...]\n"
    "Converts each OFF object infile (infile.aoff, infile.geom and a colour file)\n"
    "into infile.plg, scaled so that its largest coordinate value becomes the scale\n"
    "in force (-s, default 10). Messages go to standard output. See marvolt(1).\n";

// "-s" with no number after it sets the scale to 0, as "-s" with text does.
double scale_of(const std::string &arg, plg::TextWriter &err) {
    return plg::number_argument(std::string_view(arg).substr(2), 0.0, "scale", tool.name, err);
}

[[noreturn]] void fail_with_usage() {
    plg::fail(status_failed, usage_line, plg::RunFailure::error);
}

// An object that fails is reported and the next one is converted.
bool object_converted(const std::string &input_name, double scale, plg::Streams streams) {
    try {
        convert_off_object(input_name, scale, streams.out);
        return true;
    } catch (const plg::RunFailure &failure) {
        plg::report_failure(failure, tool.name, streams);
        return false;
    }
}

} // namespace

void run_marvolt(const plg::Arguments &args, plg::Streams streams) {
    if (args.empty())
        fail_with_usage();
    if (plg::answered_help_or_version(args, tool.name, usage, streams.out))
        return;
    double scale = default_scale;
    bool any_object = false;
    bool any_failed = false;
    for (const std::string &arg : args) {
        if (!is_option(arg)) {
            any_object = true;
            any_failed |= !object_converted(arg, scale, streams);
        } else if (is_scale_option(arg)) {
            scale = scale_of(arg, streams.err);
        } else {
            streams.out << "Ignoring invalid option '" << arg << "'\n";
        }
    }
    // Options alone convert nothing: the user forgot the object.
    if (!any_object)
        fail_with_usage();
    if (any_failed)
        fail(""); // each failure has been reported
}

} // namespace marvolt
