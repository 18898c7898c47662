#include "plg/command_line.hpp"

namespace plg {

LeadingOptions read_leading_options(const Arguments &args) {
    LeadingOptions options;
    for (; options.first_positional < args.size(); ++options.first_positional) {
        const std::string &arg = args[options.first_positional];
        if (!arg.starts_with('-'))
            break;
        if (arg.size() >= 2 && arg[1] == 'd')
            options.double_sided = true;
        else
            options.unknown.push_back(arg);
    }
    return options;
}

} // namespace plg
