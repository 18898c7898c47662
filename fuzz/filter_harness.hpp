// Running a tool in-process on memory buffers, and the harness of a filter
// (a tool that reads standard input and writes standard output): the first
// byte of the fuzzer's input chooses the command line from a small table, the
// rest is standard input.
#pragma once

#include "plg/text_input.hpp"
#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plg_fuzz {

// Runs a whole conversion in-process: `input` as standard input, the output
// and messages into memory.
inline void run_in_memory(const plg::Tool &tool, const plg::Arguments &args,
                          std::string_view input) {
    plg::MemorySource source(input);
    plg::TextReader in(source);
    plg::StringSink out_sink, err_sink;
    plg::TextWriter out(out_sink), err(err_sink);
    plg::run_tool(tool, args, plg::Streams{in, out, err});
}

inline void run_filter(const plg::Tool &tool, const std::vector<plg::Arguments> &command_lines,
                       const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return;
    run_in_memory(tool, command_lines[data[0] % command_lines.size()],
                  std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
}

} // namespace plg_fuzz
