/*
 * Matches one argument against an option's two spellings and extracts the value, attached or from
 * the next argument.
 */
#include "plg/option_values.hpp"

#include "plg/command_line.hpp"

namespace plg {

std::optional<std::string> option_value(const Arguments &args, std::size_t &i,
                                        std::string_view long_name, std::string_view short_name,
                                        std::string_view usage_line, int usage_status) {
    const std::string_view arg = args[i];
    for (std::string_view name : {long_name, short_name}) {
        // An empty name is a prefix of every argument, so it must be skipped.
        if (name.empty() || !arg.starts_with(name))
            continue;
        if (arg.size() == name.size()) {
            if (i + 1 >= args.size())
                fail_usage("option " + std::string(name) + " needs a value", usage_line,
                           usage_status);
            return args[++i];
        }
        // Length alone marks a short name; "-o=x" gives "=x".
        const bool short_form = name.size() == 2;
        if (short_form)
            return std::string(arg.substr(2));
        // For "--out", "--output" is no match, while "--out=" gives an empty value.
        if (arg[name.size()] == '=')
            return std::string(arg.substr(name.size() + 1));
    }
    return std::nullopt;
}

} // namespace plg
