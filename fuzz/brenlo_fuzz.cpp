/*
 * Runs the brenlo converter in memory on fuzzer bytes.
 */
#include "brenlo/brenlo.hpp"
#include "fuzz/filter_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Adding an entry changes the modulus, so saved inputs may select other arguments.
    static const std::vector<plg::Arguments> command_lines = {
        {}, {"-d", "2", "box"}, {"-d"}, {"1e30"}, {"-x", "0.5"}, {"2", "-d"}, {"1", ""}};
    plg_fuzz::run_filter(brenlo::tool, command_lines, data, size);
    return 0;
}
