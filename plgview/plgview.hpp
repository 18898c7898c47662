// plgview: reads a PLG file, reports on every object in it and on what is
// wrong with them, draws them into a PNG picture, and writes a page in which
// a browser turns them and finds each problem.
#pragma once

#include "plg/tool_main.hpp"

namespace plgview {

// Exit statuses besides plg::status_output_failed (74), which also covers a
// picture or a page that could not be written.
constexpr int status_no_problem = 0;
constexpr int status_problems = 1;
constexpr int status_unreadable = 2;     // the input is no PLG, cannot be opened or read
constexpr int status_usage = 2;          // an unknown option, a bad value, more than one file
constexpr int status_no_such_object = 2; // --object names an object the file does not hold

// Usage: plgview [OPTION]... [FILE.plg | -] (command_line.hpp).
void run_plgview(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"plgview", run_plgview};

} // namespace plgview
