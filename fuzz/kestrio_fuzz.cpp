// Input: one byte of choices, then the scene, the material database and the
// piped answers, separated by "\n====\n" lines. Bit 0 of the choices leaves
// material.def out; bits 1-3 choose the command line.
#include "fuzz/file_harness.hpp"
#include "fuzz/filter_harness.hpp"
#include "kestrio/kestrio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::vector<plg::Arguments> command_lines = {{"box"},
                                                              {"box", "2.5"},
                                                              {"box.asc", "-1e3"},
                                                              {"box", "1e30"},
                                                              {"box", "0"},
                                                              {"box", "0.001"},
                                                              {},
                                                              {"box", "1", "extra"}};
    auto input = plg_fuzz::file_input(data, size, 3);
    if (!input)
        return 0;
    const std::uint8_t choices = input->choices;
    const auto &parts = input->parts;
    plg_fuzz::write_file("box.asc", parts[0]);
    if ((choices & 1) == 0)
        plg_fuzz::write_file("material.def", parts[1]);
    plg_fuzz::run_in_memory(kestrio::tool, command_lines[(choices >> 1) % command_lines.size()],
                            parts[2]);
    plg_fuzz::remove_files({"box.asc", "box.plg", "material.def"});
    return 0;
}
