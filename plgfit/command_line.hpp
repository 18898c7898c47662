// plgfit's command line: plgfit [options] < in.plg > out.plg
#pragma once

#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"

#include <optional>

namespace plgfit {

struct Options {
    enum class Action { fit, help, version };
    Action action = Action::fit;
    bool flip = false;         // reverse every polygon once its part faces outward
    bool keep_winding = false; // leave every polygon's order as it is
    // The polygon budget: at most this many polygons, or this fraction of the
    // polygons read; the smaller of the two when both are given.
    std::optional<long long> polygons;
    std::optional<double> ratio;
    // The largest deviation the reduction may make, relative to the object's size.
    std::optional<double> error;
    bool keep_seams = false; // never move the borders between surface codes

    bool reduces() const { return polygons || ratio || error; }
};

// Options in any order; "--help" or "-h" and "--version" end the reading at
// once. A command line that cannot be followed ends the run (status_usage),
// its message followed by the usage line.
Options parse_command_line(const plg::Arguments &args);

// The whole usage text, for --help.
void write_usage(plg::TextWriter &out);

} // namespace plgfit
