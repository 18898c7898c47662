// Input: one byte of choices, then the header (.aoff), the geometry (.geom)
// and a colour file, separated by "\n====\n" lines. Bit 0 leaves the header
// out, bit 1 writes the colours as an indexed (.ipcol) instead of a generic
// (.pcol) file, bit 2 leaves the colour file out, bits 3-5 choose the scale.
#include "fuzz/file_harness.hpp"
#include "fuzz/filter_harness.hpp"
#include "marvolt/marvolt.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::vector<std::string> scales = {"-s10",    "-s100",   "-s-1", "-s0",
                                                    "-s1e300", "-s0.001", "-x",   "-s2.5"};
    auto input = plg_fuzz::file_input(data, size, 3);
    if (!input)
        return 0;
    const std::uint8_t choices = input->choices;
    const auto &parts = input->parts;
    if ((choices & 1) == 0)
        plg_fuzz::write_file("obj.aoff", parts[0]);
    plg_fuzz::write_file("obj.geom", parts[1]);
    if ((choices & 4) == 0)
        plg_fuzz::write_file((choices & 2) ? "obj.ipcol" : "obj.pcol", parts[2]);
    plg_fuzz::run_in_memory(marvolt::tool, {scales[(choices >> 3) % scales.size()], "obj"}, "");
    plg_fuzz::remove_files({"obj.aoff", "obj.geom", "obj.ipcol", "obj.pcol", "obj.plg"});
    return 0;
}
