// brenlo: converts an SHD object description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

namespace brenlo {

// Exit statuses besides 0: those of both line filters (plg::bad_input_status,
// plg::coordinate_range_status).

// Usage: brenlo [-d] [scale [name]].
void run_brenlo(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"brenlo", run_brenlo};

} // namespace brenlo
