// brenlo: converts an SHD object description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

// Usage: brenlo [-d] [scale [name]]. Returns the exit status.
int run_brenlo(const plg::Arguments &args, plg::Streams streams);
