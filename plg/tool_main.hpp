// The shape every tool shares: a function that takes the arguments (without
// the program name) and the streams it uses, and returns the exit status. The
// programs' main functions only hand it the process's own streams; tests,
// benchmarks and fuzzers hand it memory buffers.
#pragma once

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
};

using ToolFunction = int (*)(const Arguments &args, Streams streams);

// Exit status of every tool when standard output could not be written.
constexpr int output_failed_status = 74;

// Runs a tool on the process's standard streams. A write to standard output
// that failed turns the run into a failure with a message on standard error.
int run_on_standard_streams(int argc, char **argv, const char *tool_name, ToolFunction tool);

Arguments arguments_of(int argc, char **argv);

} // namespace plg
