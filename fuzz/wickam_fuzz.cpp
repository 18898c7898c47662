/*
 * Drives wickam in memory with fuzzer bytes as standard input.
 */
#include "fuzz/filter_harness.hpp"
#include "wickam/wickam.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // First byte 13 picks entry 13 % 7 = 6, whose second argument ends in a control character.
    static const std::vector<plg::Arguments> command_lines = {
        {},          {"-d", "10", "house"}, {"-x", "2"}, {"1e30"}, {"-dx", "0.001"},
        {"2", "-d"}, {"2", "7\x01"}};
    plg_fuzz::run_filter(wickam::tool, command_lines, data, size);
    return 0;
}
