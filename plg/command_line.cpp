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

std::optional<ConversionSettings> start_conversion(const Arguments &args, Streams streams,
                                                   const FilterUsage &usage, FilterOptions options,
                                                   const char *default_name) {
    if (!start_filter(args, streams, usage))
        return std::nullopt;
    TextWriter &err = streams.err;
    ConversionSettings settings;
    settings.name = default_name;
    std::size_t next = 0;
    for (; options != FilterOptions::none && next < args.size() && args[next].starts_with('-');
         ++next) {
        const std::string &option = args[next];
        if (option.size() >= 2 && option[1] == 'd')
            settings.double_sided = true;
        else if (options == FilterOptions::others_reported)
            err << "Ignoring unknown option '" << option << "'\n";
    }
    if (args.size() > next)
        settings.scale = number_argument(args[next], 0.0f, "scale", usage.tool, err);
    if (args.size() > next + 1)
        settings.name = args[next + 1];
    return settings;
}

} // namespace plg
