#include "marvolt/marvolt.hpp"
#include "marvolt/off_object.hpp"

#include "plg/command_line.hpp"

#include <optional>
#include <string>
#include <vector>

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

[[noreturn]] void fail_with_usage() {
    plg::fail(status_failed, usage_line, plg::RunFailure::error);
}

// One argument as the run takes it: an object to convert at a scale, or an
// option to pass over.
struct Step {
    const std::string *argument;
    std::optional<double> scale; // empty for an option passed over
};

// The whole command line is read before any object is converted, so that a
// slip in any scale converts nothing. The scale follows "-s" in the same
// argument or, when "-s" stands alone, in the next one.
std::vector<Step> steps_of(const plg::Arguments &args) {
    std::vector<Step> steps;
    double scale = default_scale;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!is_option(arg)) {
            steps.push_back({&arg, scale});
        } else if (is_scale_option(arg)) {
            std::string_view number = std::string_view(arg).substr(2);
            if (number.empty()) {
                if (++i == args.size())
                    plg::fail_usage("the option -s needs a scale", usage_line, status_failed);
                number = args[i];
            }
            scale = plg::number_argument<double>(number, "scale", usage_line, status_failed);
        } else {
            steps.push_back({&arg, std::nullopt});
        }
    }
    return steps;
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
    bool any_object = false;
    bool any_failed = false;
    for (const Step &step : steps_of(args)) {
        if (step.scale) {
            any_object = true;
            any_failed |= !object_converted(*step.argument, *step.scale, streams);
        } else {
            streams.out << "Ignoring invalid option '" << *step.argument << "'\n";
        }
    }
    // Options alone convert nothing: the user forgot the object.
    if (!any_object)
        fail_with_usage();
    if (any_failed)
        fail(""); // each failure has been reported
}

} // namespace marvolt
