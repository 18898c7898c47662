// The harness of a filter (a tool that reads standard input and writes
// standard output): the first byte of the fuzzer's input chooses the command
// line from a small table, the rest is standard input. The whole conversion
// runs in-process on memory buffers.
#pragma once

#include "plg/text_input.hpp"
#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plg_fuzz {

inline void run_filter(plg::ToolFunction tool, const std::vector<plg::Arguments> &command_lines,
                       const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return;
    const plg::Arguments &args = command_lines[data[0] % command_lines.size()];
    plg::MemorySource source(
        std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    plg::TextReader in(source);
    plg::StringSink out_sink, err_sink;
    plg::TextWriter out(out_sink), err(err_sink);
    tool(args, plg::Streams{in, out, err});
}

} // namespace plg_fuzz
