// kestrio: converts a 3D Studio ASCII scene (NAME.asc) into NAME.plg, asking at
// the console for the surface of every material that material.def does not know.
#pragma once

#include "kestrio/console.hpp"
#include "plg/tool_main.hpp"

#include <string>
#include <utility>

namespace kestrio {

// kestrio's own exit statuses; those that every tool shares are in plg/tool_main.hpp.
// material.def full, not read or not written, no answer, bad scene or PLG
constexpr int status_failed = 1;
constexpr int status_open_failed = 255; // the scene or the PLG file could not be opened

// kestrio's failures: the message on standard output, among the console's
// other messages, as it stands.
[[noreturn]] inline void fail(int status, std::string message) {
    plg::fail(status, std::move(message), plg::RunFailure::output);
}

// The whole conversion. Files are read and written in the current directory;
// messages and prompts go to streams.out; the answers come from `console`.
void run_kestrio(const plg::Arguments &args, plg::Streams streams, Console &console);

// The same, answering the prompts from streams.in as piped answers (one per line).
void run_kestrio(const plg::Arguments &args, plg::Streams streams);

inline constexpr plg::Tool tool{"kestrio", run_kestrio};

} // namespace kestrio
