/*
 * Runs plgfit on the process's own streams and returns its exit status.
 */
#include "plgfit/plgfit.hpp"

int main(int argc, char **argv) { return plg::run_on_standard_streams(argc, argv, plgfit::tool); }
