// Command-line rules that several tools share.
#pragma once

#include "plg/tool_main.hpp"

#include <optional>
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

// What a filter tells about itself.
struct FilterUsage {
    const char *tool;
    const char *reads;             // "an SRF surface"
    const char *synopsis;          // "tuvara [scale [name]] < in.srf > out.plg"
    const char *details;           // the rest of the usage text, for --help
    const char *comment = nullptr; // the comment line that begins the output, if any
};

// The start of every filter: --help and --version answered (false then: the
// run is over), a hint on standard error when standard input is a terminal,
// since a filter typed with a file name waits for input silently, and the
// comment line that begins the output, before any input is read.
bool start_filter(const Arguments &args, Streams streams, const FilterUsage &usage);

// A real number argument, read as a decimal real (white space first, then
// as much as forms a number). One that does not read whole as a number gets a
// warning naming it and the value it gives: `if_none` when it does not begin
// with a number.
template <class Real>
Real number_argument(std::string_view arg, Real if_none, const char *what, const char *tool,
                     TextWriter &err);

// The options of a converting filter (tuvara, brenlo, wickam): none, or every
// argument at the front of the list that begins with '-', up to the first that
// does not. An option whose second character is 'd' ("-d", "-double") asks for
// double-sided output; the others are ignored, silently or with a message.
enum class FilterOptions { none, others_ignored, others_reported };

// The command line of a converting filter: its options, then the scale (a
// decimal real; text that does not begin with a number gives 0) and the object
// name. The scale is 1 and the name `default_name` when not given.
struct ConversionSettings {
    bool double_sided = false;
    float scale = 1;
    std::string name;
};

// The start of a converting filter: start_filter, then its command line.
// Empty when the run is over (--help or --version was answered).
std::optional<ConversionSettings> start_conversion(const Arguments &args, Streams streams,
                                                   const FilterUsage &usage, FilterOptions options,
                                                   const char *default_name);

} // namespace plg
