#include "jointex/jointex.hpp"

#include "plg/tool_main.hpp"

int main(int argc, char **argv) {
    return plg::run_on_standard_streams(argc, argv, "jointex", run_jointex);
}
