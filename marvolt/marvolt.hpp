// marvolt: converts OFF objects (.aoff header, .geom geometry, .ipcol/.pcol
// polygon colours) into PLG files, one per base name on the command line.
#pragma once

#include "plg/tool_main.hpp"

namespace marvolt {

// Exit status besides 0 (and plg::output_failed_status): no arguments (the
// usage text), or at least one object failed.
constexpr int status_failed = 1;

// Usage: marvolt [-sscale] infile [infile ...].
void run_marvolt(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"marvolt", run_marvolt};

} // namespace marvolt
