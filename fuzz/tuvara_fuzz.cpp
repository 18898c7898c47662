/*
 * Fuzzes tuvara in-process, with its arguments picked by the first byte.
 */
#include "fuzz/filter_harness.hpp"
#include "tuvara/tuvara.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::vector<plg::Arguments> command_lines = {
        {}, {"10", "shape"}, {"-1"}, {"1e30"}, {"0.001", "x"}, {"0"}, {"1", "my #shape*"}};
    // An empty input returns before the tool runs.
    plg_fuzz::run_filter(tuvara::tool, command_lines, data, size);
    return 0;
}
