// plgfit on any bytes: the first byte chooses the options (orienting,
// cleaning, budgets that reduce across or within the borders of the codes,
// error bounds), the rest is standard input.
#include "fuzz/filter_harness.hpp"
#include "plgfit/plgfit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::vector<plg::Arguments> command_lines = {
        {},
        {"--polygons", "3"},
        {"--ratio", "0.3"},
        {"--error", "0.01"},
        {"--flip", "--keep-winding"},
        {"--polygons", "1", "--keep-seams"},
        {"--polygons", "10", "--error", "0"},
        {"--ratio", "0.5", "--polygons", "2", "--flip"}};
    plg_fuzz::run_filter(plgfit::tool, command_lines, data, size);
    return 0;
}
