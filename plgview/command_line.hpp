// plgview's command line: plgview [OPTION]... [FILE.plg | -]
#pragma once

#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"
#include "plgview/picture.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace plgview {

struct Options {
    enum class Action { view, help, version };
    Action action = Action::view;
    PictureSettings picture_settings;
    bool marks = true;
    // The names of the objects to report on and draw; empty: every object.
    std::vector<std::string> objects;
    std::size_t max_problems = 100;
    std::string picture; // empty: no picture
    std::string page;    // empty: no HTML page
    std::string input = "-";
};

constexpr int smallest_size = 16;
constexpr int largest_size = 4096;

// Options in any order before the file; "--" ends them. "--help" or "-h"
// and "--version" end the reading at once. A command line that cannot be
// followed ends the run (status_usage), its message followed by the usage.
Options parse_command_line(const plg::Arguments &args);

// The usage line, for the hint at a terminal.
extern const char *const usage_synopsis;

// The whole usage text, for --help.
void write_usage(plg::TextWriter &out);

} // namespace plgview
