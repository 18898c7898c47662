// plgview's command line: plgview [--view V] [--size N] [-o PICTURE.png] [FILE.plg | -]
#pragma once

#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"
#include "plgview/picture.hpp"

#include <string>

namespace plgview {

struct Options {
    enum class Action { view, help, version };
    Action action = Action::view;
    View view = View::iso;
    int size = 512;
    std::string picture; // empty: no picture
    std::string input = "-";
};

constexpr int smallest_size = 16;
constexpr int largest_size = 4096;

// Options in any order before the file; "--" ends them. "--help" or "-h"
// and "--version" end the reading at once. A command line that cannot be
// followed ends the run (status_usage), its message followed by the usage line.
Options parse_command_line(const plg::Arguments &args);

// The whole usage text, for --help.
void write_usage(plg::TextWriter &out);

} // namespace plgview
