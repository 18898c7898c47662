// plgview's reader, checker and rasteriser on any bytes: the first byte
// chooses the view, the rest is the PLG file. The picture is drawn small and
// kept in memory.
#include "plg/plg_reader.hpp"
#include "plgview/picture.hpp"
#include "plgview/problems.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    constexpr plgview::View views[] = {plgview::View::iso, plgview::View::front, plgview::View::top,
                                       plgview::View::side, plgview::View::all};
    const plgview::View view = views[data[0] % 5];
    plg::MemorySource source(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    plg::TextReader in(source);
    try {
        const std::vector<plg::Object> objects = plg::read_plg_strictly(in);
        for (const plg::Object &object : objects)
            plgview::find_problems(object);
        plgview::draw_picture(objects, view, 48);
    } catch (const plg::PlgReadError &) {
    }
    return 0;
}
