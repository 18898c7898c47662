#include "plg/command_line.hpp"

#include "plg/numbers.hpp"
#include "plg/version.hpp"

#include <charconv>

namespace plg {

namespace {

template <class Real> std::string shortest_text(Real value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

void write_version(TextWriter &out, std::string_view tool) {
    out << tool << ' ' << suite_version << '\n';
}

bool answered_help_or_version(const Arguments &args, std::string_view tool, std::string_view usage,
                              TextWriter &out) {
    if (args.size() != 1)
        return false;
    if (args[0] == "--help" || args[0] == "-h") {
        out << usage;
        return true;
    }
    if (args[0] == "--version") {
        write_version(out, tool);
        return true;
    }
    return false;
}

bool start_filter(const Arguments &args, Streams streams, const FilterUsage &usage) {
    const std::string text = std::string("Usage: ") + usage.synopsis + '\n' + usage.details;
    if (answered_help_or_version(args, usage.tool, text, streams.out))
        return false;
    if (streams.interactive_input)
        streams.err << usage.tool << ": reading " << usage.reads
                    << " from standard input (end it with Ctrl-D; usage: " << usage.synopsis
                    << ")\n";
    if (usage.comment != nullptr)
        streams.out << "# " << usage.comment << '\n';
    return true;
}

template <class Real>
Real number_argument(std::string_view arg, Real if_none, const char *what, const char *tool,
                     TextWriter &err) {
    LineCursor cursor(arg);
    const std::optional<Real> value = read_real<Real>(cursor);
    skip_space(cursor);
    const Real result = value.value_or(if_none);
    if (cursor.peek() >= 0 || !value)
        err << tool << ": warning: the " << what << " \"" << arg
            << "\" is not a number as a whole; " << shortest_text(result) << " is used\n";
    return result;
}

template float number_argument<float>(std::string_view, float, const char *, const char *,
                                      TextWriter &);
template double number_argument<double>(std::string_view, double, const char *, const char *,
                                        TextWriter &);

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

void read_scale_and_name(const Arguments &args, std::size_t first, float &scale, std::string &name,
                         const char *tool, TextWriter &err) {
    if (args.size() > first)
        scale = number_argument(args[first], 0.0f, "scale", tool, err);
    if (args.size() > first + 1)
        name = args[first + 1];
}

} // namespace plg
