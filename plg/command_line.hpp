// Command-line rules that several tools share.
#pragma once

#include "plg/tool_main.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plg {

// The options of brenlo and wickam: every argument at the front of the list
// that begins with '-', up to the first that does not. An option whose second
// character is 'd' ("-d", "-double") asks for double-sided output; the others
// are collected in `unknown`, for the tool to report or not.
struct LeadingOptions {
    bool double_sided = false;
    std::size_t first_positional = 0;
    std::vector<std::string_view> unknown;
};
LeadingOptions read_leading_options(const Arguments &args);

// The positional arguments of the filters tuvara, brenlo and wickam, from
// `first` on: the scale (a decimal real; text that does not begin with a
// number gives 0) and the object name. Each keeps its default when not given.
void read_scale_and_name(const Arguments &args, std::size_t first, float &scale, std::string &name);

} // namespace plg
