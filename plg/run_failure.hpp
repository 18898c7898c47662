// The one way a run fails: `fail` where the failure is found, which throws a
// RunFailure carrying the exit status and the message. `run_tool`
// (plg/tool_main.hpp) writes the message where it belongs and ends the run
// with the status.
#pragma once

#include <string>
#include <utility>

namespace plg {

struct RunFailure {
    // Where the message goes.
    enum Stream {
        named_error, // standard error, after the tool's name: "tuvara: MESSAGE"
        error,       // standard error, as it stands
        output,      // standard output, as it stands (the messages of kestrio and marvolt)
    };

    int status;
    // The whole text, its line end included where it has one; may be empty
    // when everything was said before.
    std::string message;
    Stream stream = named_error;
};

[[noreturn]] inline void fail(int status, std::string message,
                              RunFailure::Stream stream = RunFailure::named_error) {
    throw RunFailure{status, std::move(message), stream};
}

} // namespace plg
