// tuvara: converts an SRF surface description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

namespace tuvara {

// tuvara's own exit statuses; those that every tool shares are in plg/tool_main.hpp.
constexpr int status_no_index_table = 1;   // the largest polygon size is 0 or less
constexpr int status_bad_input = 2;        // the input does not hold what its counts announce
constexpr int status_coordinate_range = 3; // a scaled coordinate does not fit 32 bits

// Usage: tuvara [scale [name]].
void run_tuvara(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"tuvara", run_tuvara};

} // namespace tuvara
