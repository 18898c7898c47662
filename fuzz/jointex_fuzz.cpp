/*
 * Feeds fuzzer bytes to jointex as PLG text to weld.
 */
#include "fuzz/filter_harness.hpp"
#include "jointex/jointex.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The empty entry welds at the default distance, 1.
    static const std::vector<plg::Arguments> command_lines = {
        {}, {"0.5"}, {"0"}, {"-2"}, {"1e-30"}, {"1e30"}, {"-1e-3"}, {"3.4e38"}};
    plg_fuzz::run_filter(jointex::tool, command_lines, data, size);
    return 0;
}
