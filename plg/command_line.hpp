// Command-line rules that several tools share.
#pragma once

#include "plg/tool_main.hpp"

#include <cstddef>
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

} // namespace plg
