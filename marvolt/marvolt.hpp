// marvolt: converts OFF objects (.aoff header, .geom geometry, .ipcol/.pcol
// polygon colours) into PLG files, one per base name on the command line.
#pragma once

#include "plg/tool_main.hpp"

int run_marvolt(const plg::Arguments &args, plg::Streams streams);
