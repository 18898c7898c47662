// plgview's reader, checker and rasteriser on any bytes: the first byte
// chooses the view, the shading, whether edges are drawn and how many
// problems are kept whole, the rest is the PLG file. The picture is drawn
// small, with the marks of the problems found, and kept in memory, and so is
// the HTML page.
#include "plg/plg_reader.hpp"
#include "plgview/page.hpp"
#include "plgview/picture.hpp"
#include "plgview/problems.hpp"
#include "plgview/shapes.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    constexpr plgview::View views[] = {plgview::View::iso, plgview::View::front, plgview::View::top,
                                       plgview::View::side, plgview::View::all};
    plgview::PictureSettings settings;
    settings.view = views[data[0] % 5];
    settings.shading = data[0] & 8 ? plgview::Shading::renderer : plgview::Shading::all;
    settings.edges = (data[0] & 16) != 0;
    settings.size = data[0] & 32 ? 100 : 48;
    const std::size_t kept = data[0] & 64 ? 2 : 100;
    plg::MemorySource source(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    plg::TextReader in(source);
    try {
        const std::vector<plg::Object> objects = plg::read_plg_strictly(in);
        std::vector<plgview::Findings> findings;
        std::vector<plgview::Marks> marks;
        for (const plg::Object &object : objects) {
            findings.push_back(plgview::examine_object(object, kept));
            marks.push_back(findings.back().marks);
        }
        const std::vector<plgview::ObjectShape> shapes = plgview::shapes_of(objects, marks);
        plgview::draw_shapes(shapes, settings);
        plgview::page_of("fuzz.plg", objects, shapes, findings, {settings, true, 5});
    } catch (const plg::PlgReadError &) {
    }
    return 0;
}
