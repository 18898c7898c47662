/*
 * Runs jointex on the process's arguments and standard streams.
 */
#include "jointex/jointex.hpp"

int main(int argc, char **argv) { return plg::run_on_standard_streams(argc, argv, jointex::tool); }
