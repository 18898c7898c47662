// The shape every tool shares: a function that takes the arguments (without
// the program name) and the streams it uses. It returns when the run has
// succeeded and throws plg::RunFailure when it has not. The programs' main
// functions only hand it the process's own streams; tests, benchmarks and
// fuzzers hand it memory buffers.
#pragma once

#include "plg/run_failure.hpp"
#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <string>
#include <vector>

namespace plg {

using Arguments = std::vector<std::string>;

struct Streams {
    TextReader &in;
    TextWriter &out;
    TextWriter &err;
    // Standard input is a terminal: a filter says what it waits for.
    bool interactive_input = false;
};

using ToolFunction = void (*)(const Arguments &args, Streams streams);

struct Tool {
    const char *name;
    ToolFunction run;
};

// Exit status of every tool when standard output could not be written.
constexpr int status_output_failed = 74;
// Exit status of every tool that ran out of memory ("TOOL: out of memory").
constexpr int status_out_of_memory = 71;
// Exit status of a tool whose command line is wrong (a scale that is not a
// number, say), unless the tool names its own; nothing has been read or written.
constexpr int status_usage = 64;

// Writes the failure's message where it belongs; returns its status.
int report_failure(const RunFailure &failure, const char *tool_name, Streams streams);

// Runs a tool and returns its exit status: 0, or the status of its failure
// after the failure's message. Running out of memory is a failure too.
int run_tool(const Tool &tool, const Arguments &args, Streams streams);

// Runs a tool on the process's standard streams. A standard stream that is
// closed is opened on /dev/null first, so that no file the tool opens takes
// its place. A write that fails, also for a file-size limit, is a failure like
// any other; a write to standard output that failed turns the run into a
// failure with a message on standard error.
int run_on_standard_streams(int argc, char **argv, const Tool &tool);

} // namespace plg
