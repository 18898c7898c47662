#include "plgview/plgview.hpp"

#include "plg/tool_main.hpp"

int main(int argc, char **argv) {
    return plg::run_on_standard_streams(argc, argv, "plgview", plgview::run_plgview);
}
