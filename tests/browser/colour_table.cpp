// Prints the colours plgview's lit_colour gives, one per line as
// "R G B LIGHT r g b" (the base, the light, the lit colour), so that the
// page test can check the page's own formula against them.
#include "plgview/colours.hpp"

#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    std::vector<plgview::Rgb> bases;
    for (unsigned colour = 0; colour < 16; ++colour) // the hues of the cosine codes
        bases.push_back(plgview::surface_look(static_cast<std::uint16_t>(0x1000 | colour << 8),
                                              plgview::Shading::all)
                            .base);
    for (unsigned index : {0x00u, 0x0Fu, 0x37u, 0xF5u}) // shades of fixed colours
        bases.push_back(
            plgview::surface_look(static_cast<std::uint16_t>(index), plgview::Shading::all).base);
    bases.push_back({0, 0, 0});
    bases.push_back({255, 255, 255});
    std::vector<double> lights = {-0.5, 0.0, 1.0, 1.5, 1e-9, 0.999999999};
    for (int i = 1; i < 1000; ++i)
        lights.push_back(i / 1000.0);
    for (const plgview::Rgb &base : bases)
        for (double light : lights) {
            const plgview::Rgb lit = plgview::lit_colour(base, light);
            std::printf("%d %d %d %.17g %d %d %d\n", base.r, base.g, base.b, light, lit.r, lit.g,
                        lit.b);
        }
}
