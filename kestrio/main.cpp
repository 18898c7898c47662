#include "kestrio/kestrio.hpp"

#include <unistd.h>

namespace {

// The answers come from the process's standard input, which may be a terminal.
void run_on_process_console(const plg::Arguments &args, plg::Streams streams) {
    kestrio::StandardConsole console(streams.in, streams.out, STDIN_FILENO);
    kestrio::run_kestrio(args, streams, console);
}

} // namespace

int main(int argc, char **argv) {
    return plg::run_on_standard_streams(argc, argv, {"kestrio", run_on_process_console});
}
