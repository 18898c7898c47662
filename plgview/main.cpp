/*
 * Runs the viewer on the standard streams and returns its status.
 */
#include "plgview/plgview.hpp"

int main(int argc, char **argv) { return plg::run_on_standard_streams(argc, argv, plgview::tool); }
