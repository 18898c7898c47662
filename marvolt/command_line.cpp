#include "marvolt/marvolt.hpp"
#include "marvolt/off_object.hpp"

#include "plg/numbers.hpp"

#include <string>

namespace marvolt {

namespace {

constexpr double default_scale = 10.0;

bool is_option(const std::string &arg) { return !arg.empty() && arg[0] == '-'; }

bool is_scale_option(const std::string &arg) { return arg.size() >= 2 && arg[1] == 's'; }

// "-s" with no number after it sets the scale to 0, as "-s" with text does.
double scale_of(const std::string &arg) {
    return plg::real_argument<double>(std::string_view(arg).substr(2)).value_or(0.0);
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
        throw plg::RunFailure{status_failed, "Usage: marvolt [-sscale] infile [infile ...]\n",
                              plg::RunFailure::error};
    double scale = default_scale;
    bool any_failed = false;
    for (const std::string &arg : args) {
        if (!is_option(arg))
            any_failed |= !object_converted(arg, scale, streams);
        else if (is_scale_option(arg))
            scale = scale_of(arg);
        else
            streams.out << "Ignoring invalid option '" << arg << "'\n";
    }
    if (any_failed)
        throw plg::RunFailure{status_failed, ""};
}

} // namespace marvolt
