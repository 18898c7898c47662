// wickam: a Movie.BYU object on standard input to a PLG object on standard output.
#pragma once

#include "plg/tool_main.hpp"

namespace wickam {

// wickam's own exit statuses; those that every tool shares are in plg/tool_main.hpp.
constexpr int status_early_end = 2;        // the input ended where a number was needed
constexpr int status_bad_input = 3;        // not a number, or a count PLG cannot hold
constexpr int status_coordinate_range = 4; // a scaled coordinate does not fit 32 bits

// Usage: wickam [-d] [scale [name]].
void run_wickam(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"wickam", run_wickam};

} // namespace wickam
