/*
 * Reads a tool's command line and settles what is said before a run starts. start_conversion
 * chains the steps of a converting filter: it answers a lone help or version request, takes
 * options, scale and name in that order, warns of what is left, and then lets begin_filter write.
 * Numbers go through number_argument, which turns text that whole_number rejects into a usage
 * failure, so its caller gets a value or no return at all.
 */
#include "plg/command_line.hpp"

#include "plg/numbers.hpp"
#include "plg/version.hpp"

namespace plg {

void write_version(TextWriter &out, std::string_view tool) {
    out << tool << ' ' << suite_version << '\n';
}

bool answered_help_or_version(const Arguments &args, std::string_view tool, std::string_view usage,
                              TextWriter &out) {
    // Beside other arguments these words get no answer here; they are left to the tool's own
    // parsing.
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

void fail_usage(const std::string &problem, std::string_view usage_line, int status) {
    fail(status, problem + '\n' + std::string(usage_line));
}

template <class Real> std::optional<Real> whole_number(std::string_view text) {
    LineCursor cursor(text);
    const std::optional<Real> value = read_real<Real>(cursor);
    skip_space(cursor);
    // A character still unread after the number and its trailing space rejects the whole text, so
    // "7cm" gives nothing although it begins with a 7.
    if (cursor.peek() >= 0)
        return std::nullopt;
    return value;
}

// The template's body is visible only in this file, so a further number type needs its own
// instantiation here to link.
template std::optional<float> whole_number<float>(std::string_view);
template std::optional<double> whole_number<double>(std::string_view);

template <class Real>
Real number_argument(std::string_view arg, const char *what, std::string_view usage_line,
                     int status) {
    const std::optional<Real> value = whole_number<Real>(arg);
    if (!value)
        fail_usage(std::string("the ") + what + " \"" + std::string(arg) + "\" is not a number",
                   usage_line, status);
    return *value;
}

template float number_argument<float>(std::string_view, const char *, std::string_view, int);
template double number_argument<double>(std::string_view, const char *, std::string_view, int);

void warn_of_extra_arguments(std::span<const std::string> extra, std::string_view tool,
                             TextWriter &err) {
    if (extra.empty())
        return;
    err << tool << ": warning: ignoring the extra argument" << (extra.size() > 1 ? "s" : "");
    for (const std::string &arg : extra)
        err << " \"" << arg << '"';
    err << '\n';
}

std::string FilterUsage::usage_line() const { return std::string("Usage: ") + synopsis + '\n'; }

bool answered_filter_help(const Arguments &args, const FilterUsage &usage, TextWriter &out) {
    return answered_help_or_version(args, usage.tool, usage.usage_line() + usage.details, out);
}

void begin_filter(Streams streams, const FilterUsage &usage) {
    if (streams.interactive_input)
        streams.err << usage.tool << ": reading " << usage.reads
                    << " from standard input (end it with Ctrl-D; usage: " << usage.synopsis
                    << ")\n";
    if (usage.comment != nullptr)
        streams.out << "# " << usage.comment << '\n';
}

std::optional<ConversionSettings> start_conversion(const Arguments &args, Streams streams,
                                                   const FilterUsage &usage, FilterOptions options,
                                                   const char *default_name) {
    if (answered_filter_help(args, usage, streams.out))
        return std::nullopt;
    TextWriter &err = streams.err;
    ConversionSettings settings;
    settings.name = default_name;
    std::size_t next = 0;
    // With FilterOptions::none the loop never runs, so a leading "-2" reaches the scale; otherwise
    // it is taken as an option.
    for (; options != FilterOptions::none && next < args.size() && args[next].starts_with('-');
         ++next) {
        const std::string &option = args[next];
        if (option == "-d")
            settings.double_sided = true;
        else if (options == FilterOptions::others_reported)
            err << "Ignoring unknown option '" << option << "'\n";
    }
    // Here next stands at the scale: for "-d 2 cube x" it is 1, so the scale is 2, the name cube,
    // and x is left for the warning.
    if (args.size() > next)
        settings.scale = number_argument<float>(args[next], "scale", usage.usage_line());
    if (args.size() > next + 1)
        settings.name = args[next + 1];
    if (args.size() > next + 2)
        warn_of_extra_arguments(std::span(args).subspan(next + 2), usage.tool, err);
    // Must follow the scale check: a bad number ends the run before the comment line reaches the
    // output.
    begin_filter(streams, usage);
    return settings;
}

} // namespace plg
