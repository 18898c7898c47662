// Command-line rules that several tools share.
#pragma once

#include "plg/tool_main.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plg {

// "TOOL VERSION": every tool's answer to --version.
void write_version(TextWriter &out, std::string_view tool);

// "--help" or "-h" as the only argument writes the tool's usage text to
// standard output; "--version" as the only argument writes "TOOL VERSION".
// True when one of them was answered and the run is over.
bool answered_help_or_version(const Arguments &args, std::string_view tool, std::string_view usage,
                              TextWriter &out);

// A command line that cannot be run: "TOOL: PROBLEM" and the tool's usage
// line (with its line end) on standard error, and `status`. Every tool reads
// its whole command line before it reads or writes anything else, so nothing
// is touched then.
[[noreturn]] void fail_usage(const std::string &problem, std::string_view usage_line,
                             int status = status_usage);

// A decimal real that makes up the whole text, white space around it allowed;
// nothing for anything else.
template <class Real> std::optional<Real> whole_number(std::string_view text);

// A scale or a distance: a decimal real, white space around it allowed. Any
// number is used as given, 0 and negative ones too. Anything else ("abc",
// "7cm", "0,5", "") fails the run as a wrong command line, so that a slip (an
// option or a name taken for the scale) cannot write every vertex at 0.
template <class Real>
Real number_argument(std::string_view arg, const char *what, std::string_view usage_line,
                     int status = status_usage);

// The arguments a tool does not read, named in one warning on standard error:
// `TOOL: warning: ignoring the extra arguments "a" "b"`. Nothing when none.
void warn_of_extra_arguments(std::span<const std::string> extra, std::string_view tool,
                             TextWriter &err);

// What a filter tells about itself.
struct FilterUsage {
    const char *tool;
    const char *reads;             // "an SRF surface"
    const char *synopsis;          // "tuvara [scale [name]] < in.srf > out.plg"
    const char *details;           // the rest of the usage text, for --help
    const char *comment = nullptr; // the comment line that begins the output, if any

    // "Usage: SYNOPSIS" and its line end.
    std::string usage_line() const;
};

// A filter's --help and --version; true when one was answered and the run is over.
bool answered_filter_help(const Arguments &args, const FilterUsage &usage, TextWriter &out);

// What a filter does once its command line has been read, before it reads
// any input: a hint on standard error when standard input is a terminal,
// since a filter typed with a file name waits for input silently, and the
// comment line that begins the output.
void begin_filter(Streams streams, const FilterUsage &usage);

// The options of a converting filter (tuvara, brenlo, wickam): none, or every
// argument at the front of the list that begins with '-', up to the first that
// does not. "-d", as a whole word, asks for double-sided output; the others
// ("-d10" among them) are ignored, silently or with a message.
enum class FilterOptions { none, others_ignored, others_reported };

// The command line of a converting filter: its options, then the scale (a
// number, as number_argument reads it) and the object name, which is written
// as every name is (plg/object_names.hpp: "my cube" as my_cube). The scale is
// 1 and the name `default_name` when not given; further arguments are ignored
// with a warning.
struct ConversionSettings {
    bool double_sided = false;
    float scale = 1;
    std::string name;
};

// The start of a converting filter: --help and --version, its command line,
// then begin_filter. Empty when the run is over (--help or --version was
// answered).
std::optional<ConversionSettings> start_conversion(const Arguments &args, Streams streams,
                                                   const FilterUsage &usage, FilterOptions options,
                                                   const char *default_name);

} // namespace plg
