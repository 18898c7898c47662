#include "plg/tool_main.hpp"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace plg {

namespace {

Arguments arguments_of(int argc, char **argv) {
    return Arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

} // namespace

int report_failure(const RunFailure &failure, const char *tool_name, Streams streams) {
    if (failure.message.empty())
        return failure.status;
    switch (failure.stream) {
    case RunFailure::named_error:
        streams.err << tool_name << ": " << failure.message;
        break;
    case RunFailure::error:
        streams.err << failure.message;
        break;
    case RunFailure::output:
        streams.out << failure.message;
        break;
    }
    return failure.status;
}

int run_tool(const Tool &tool, const Arguments &args, Streams streams) {
    try {
        tool.run(args, streams);
        return 0;
    } catch (const RunFailure &failure) {
        return report_failure(failure, tool.name, streams);
    }
}

int run_on_standard_streams(int argc, char **argv, const Tool &tool) {
    // A closed pipe is reported like any other failed write instead of killing
    // the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    FdSource in_source(STDIN_FILENO);
    FdSink out_sink(STDOUT_FILENO);
    FdSink err_sink(STDERR_FILENO);
    TextReader in(in_source);
    TextWriter out(out_sink);
    TextWriter err(err_sink, true);
    const int status = run_tool(tool, arguments_of(argc, argv), Streams{in, out, err});
    if (!out.flush()) {
        err << tool.name
            << ": could not write standard output: " << std::strerror(out.error_number()) << '\n';
        return output_failed_status;
    }
    return status;
}

} // namespace plg
