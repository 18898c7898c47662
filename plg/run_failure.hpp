// The one way a run fails: a RunFailure thrown where the failure is found,
// carrying the exit status and the message. `run_tool` (plg/tool_main.hpp)
// writes the message where it belongs and ends the run with the status.
#pragma once

#include <string>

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

} // namespace plg
