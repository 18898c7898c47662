#include "marvolt/marvolt.hpp"
#include "marvolt/off_object.hpp"

#include "plg/numbers.hpp"

#include <string>

namespace {

constexpr double default_scale = 10.0;

bool is_option(const std::string &arg) { return !arg.empty() && arg[0] == '-'; }

bool is_scale_option(const std::string &arg) { return arg.size() >= 2 && arg[1] == 's'; }

// "-s" with no number after it sets the scale to 0, as "-s" with text does.
double scale_of(const std::string &arg) {
    return plg::real_argument<double>(std::string_view(arg).substr(2)).value_or(0.0);
}

} // namespace

int run_marvolt(const plg::Arguments &args, plg::Streams streams) {
    if (args.empty()) {
        streams.err << "Usage: marvolt [-sscale] infile [infile ...]\n";
        return 1;
    }
    double scale = default_scale;
    bool any_failed = false;
    for (const std::string &arg : args) {
        if (is_option(arg)) {
            if (is_scale_option(arg))
                scale = scale_of(arg);
            else
                streams.out << "Ignoring invalid option '" << arg << "'\n";
            continue;
        }
        if (marvolt::convert_off_object(arg, scale, streams.out) != marvolt::result::done)
            any_failed = true;
    }
    return any_failed ? 1 : 0;
}
