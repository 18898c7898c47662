// marvolt: converts OFF objects (.aoff header, .geom geometry, .ipcol/.pcol
// polygon colours) into PLG files, one per base name on the command line.
#pragma once

#include "plg/tool_main.hpp"

#include <string>
#include <utility>

namespace marvolt {

// marvolt's own exit status (those that every tool shares are in plg/tool_main.hpp): no
// arguments (the usage text), or at least one object failed.
constexpr int status_failed = 1;

// Ends the conversion of an object: the message on standard output, as it
// stands, and the next object is converted.
[[noreturn]] inline void fail(std::string message) {
    plg::fail(status_failed, std::move(message), plg::RunFailure::output);
}

// Usage: marvolt [-sscale] infile [infile ...].
void run_marvolt(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"marvolt", run_marvolt};

} // namespace marvolt
