/*
 * Runs a tool between the process's streams and its exit status. The streams are made ready first,
 * then run_tool turns a thrown failure into a message and a status. The last flush of standard
 * output comes after that, since only then is it known whether all output was written.
 */
#include "plg/tool_main.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace plg {

namespace {

Arguments arguments_of(int argc, char **argv) {
    // With argc 0 both ends are argv itself, which gives an empty list.
    return Arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void open_closed_standard_streams() {
    // open takes the lowest free descriptor, so going upwards puts each replacement in its own
    // place: with 0 and 2 closed, the first open yields 0 and the second 2.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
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
    } catch (const std::bad_alloc &) {
        return report_failure({status_out_of_memory, "out of memory\n"}, tool.name, streams);
    }
}

int run_on_standard_streams(int argc, char **argv, const Tool &tool) {
    open_closed_standard_streams();
    // A closed pipe or a file-size limit is reported like any other failed
    // write instead of killing the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    FdSource in_source(STDIN_FILENO);
    FdSink out_sink(STDOUT_FILENO);
    FdSink err_sink(STDERR_FILENO);
    TextReader in(in_source);
    TextWriter out(out_sink);
    // Unbuffered in effect: each message reaches standard error at once.
    TextWriter err(err_sink, true);
    int status = run_tool(tool, arguments_of(argc, argv),
                          Streams{in, out, err, ::isatty(STDIN_FILENO) == 1});
    // Flushed by hand because the destructor would discard the result.
    if (!out.flush()) {
        err << tool.name
            << ": could not write standard output: " << std::strerror(out.error_number()) << '\n';
        // Replaces the tool's own status, even one that already told of a failure.
        status = status_output_failed;
    }
    return status;
}

} // namespace plg
