// jointex: reads one PLG object with real coordinates, merges every vertex
// closer than the weld distance to a vertex kept before it, and writes the
// object with integer coordinates and renumbered indices.
#pragma once

#include "plg/tool_main.hpp"

namespace jointex {

// jointex's own exit statuses; those that every tool shares are in plg/tool_main.hpp.
constexpr int status_early_end = 1;
constexpr int status_no_vertex_table = 2;
constexpr int status_no_index_map = 3;
constexpr int status_index_out_of_range = 4;
constexpr int status_coordinate_out_of_range = 5;
constexpr int status_bad_header = 6; // no name, or fewer than two counts

// Usage: jointex [distance].
void run_jointex(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"jointex", run_jointex};

} // namespace jointex
