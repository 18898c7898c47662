// brenlo: converts an SHD object description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

namespace brenlo {

// brenlo's own exit statuses; those that every tool shares are in plg/tool_main.hpp.
constexpr int status_bad_input = 2;        // the input does not hold what its counts announce
constexpr int status_coordinate_range = 3; // a scaled coordinate does not fit 32 bits

// Usage: brenlo [-d] [scale [name]].
void run_brenlo(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"brenlo", run_brenlo};

} // namespace brenlo
