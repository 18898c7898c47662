// kestrio: converts a 3D Studio ASCII scene (NAME.asc) into NAME.plg, asking at
// the console for the surface of every material that material.def does not know.
#pragma once

#include "kestrio/console.hpp"
#include "plg/tool_main.hpp"

namespace kestrio {

// The whole conversion. Files are read and written in the current directory;
// messages and prompts go to streams.out; the answers come from `console`.
int run_kestrio(const plg::Arguments &args, plg::Streams streams, Console &console);

// The same, answering the prompts from streams.in as piped answers (one per line).
int run_kestrio(const plg::Arguments &args, plg::Streams streams);

} // namespace kestrio
