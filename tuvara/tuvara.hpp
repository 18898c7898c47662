// tuvara: converts an SRF surface description on standard input into a PLG
// object on standard output.
#pragma once

#include "plg/tool_main.hpp"

namespace tuvara {

// Exit statuses besides 0: this one, and those of both line filters
// (plg::bad_input_status, plg::coordinate_range_status).
constexpr int status_no_index_table = 1; // the largest polygon size is 0 or less

// Usage: tuvara [scale [name]].
void run_tuvara(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"tuvara", run_tuvara};

} // namespace tuvara
