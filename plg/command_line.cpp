#include "plg/command_line.hpp"

#include "plg/numbers.hpp"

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

void read_scale_and_name(const Arguments &args, std::size_t first, float &scale,
                         std::string &name) {
    if (args.size() > first)
        scale = real_argument<float>(args[first]).value_or(0.0f);
    if (args.size() > first + 1)
        name = args[first + 1];
}

} // namespace plg
