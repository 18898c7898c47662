// Options that take a value, as plgview and plgfit spell them: "--name VALUE"
// or "--name=VALUE", and for a short name "-o VALUE" or "-oVALUE".
#pragma once

#include "plg/tool_main.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plg {

// How a tool ends a run whose command line cannot be followed: the message,
// then its usage text, with its status.
struct UsageFailure {
    int status;
    const char *usage;
};
[[noreturn]] void fail_usage(const UsageFailure &usage, const std::string &message);

// The value of the option `long_name` (or `short_name`, which may be empty)
// at args[i], moving i past a value given as an argument of its own; nothing
// when args[i] is another option. The option as the last argument, with no
// value after it, ends the run.
std::optional<std::string> option_value(const Arguments &args, std::size_t &i,
                                        std::string_view long_name, std::string_view short_name,
                                        const UsageFailure &usage);

} // namespace plg
