#include "plg/tool_main.hpp"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace plg {

Arguments arguments_of(int argc, char **argv) {
    return Arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

int run_on_standard_streams(int argc, char **argv, const char *tool_name, ToolFunction tool) {
    // A closed pipe is reported like any other failed write instead of killing
    // the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    FdSource in_source(STDIN_FILENO);
    FdSink out_sink(STDOUT_FILENO);
    FdSink err_sink(STDERR_FILENO);
    TextReader in(in_source);
    TextWriter out(out_sink);
    TextWriter err(err_sink, true);
    int status = tool(arguments_of(argc, argv), Streams{in, out, err});
    if (!out.flush()) {
        err << tool_name
            << ": could not write standard output: " << std::strerror(out.error_number()) << '\n';
        return output_failed_status;
    }
    return status;
}

} // namespace plg
