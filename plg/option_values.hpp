// Options that take a value, as plgview and plgfit spell them: "--name VALUE"
// or "--name=VALUE", and for a short name "-o VALUE" or "-oVALUE".
#pragma once

#include "plg/tool_main.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plg {

// The value of the option `long_name` (or `short_name`, which may be empty)
// at args[i], moving i past a value given as an argument of its own; nothing
// when args[i] is another option. The option as the last argument, with no
// value after it, ends the run as a wrong command line (`fail_usage` of
// plg/command_line.hpp, with the tool's usage line and status).
std::optional<std::string> option_value(const Arguments &args, std::size_t &i,
                                        std::string_view long_name, std::string_view short_name,
                                        std::string_view usage_line, int usage_status);

} // namespace plg
