// tuvara: converts an SRF surface description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

// Usage: tuvara [scale [name]]. Returns the exit status.
int run_tuvara(const plg::Arguments &args, plg::Streams streams);
