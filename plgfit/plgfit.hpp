// plgfit: reads PLG objects from standard input and writes them fitted for
// the renderer: every part facing outward, degenerate polygons and unused
// vertices dropped and, on request, each object reduced to a polygon budget.
#pragma once

#include "plg/tool_main.hpp"

namespace plgfit {

// Exit statuses besides 0, plg::status_out_of_memory (71) and
// plg::status_output_failed (74).
constexpr int status_usage = 1;      // a command line that cannot be followed
constexpr int status_unreadable = 2; // the input is no sound PLG

// Usage: plgfit [options] < in.plg > out.plg
void run_plgfit(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"plgfit", run_plgfit};

} // namespace plgfit
