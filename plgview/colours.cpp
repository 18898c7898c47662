#include "plgview/colours.hpp"

#include "plg/surface_code.hpp"

#include <algorithm>

namespace plgview {

namespace {

// The hues of kestrio's colour list, 1 to 15, in its order, with a neutral
// grey for 0.
constexpr Rgb hues[16] = {
    {200, 200, 200}, {220, 40, 40},   {240, 140, 30},  {250, 150, 185},
    {225, 200, 160}, {250, 240, 140}, {240, 215, 20},  {140, 230, 120},
    {30, 160, 50},   {40, 200, 190},  {130, 180, 250}, {40, 70, 220},
    {190, 140, 240}, {125, 40, 165},  {90, 90, 90},    {225, 225, 225},
};

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

Rgb shaded(Rgb colour, double factor) {
    return {channel(colour.r * factor), channel(colour.g * factor), channel(colour.b * factor)};
}

Rgb palette_hue(std::uint8_t index) {
    return (index >> 4) == 0 ? Rgb{255, 255, 255} : hues[index >> 4];
}

} // namespace

Rgb palette_colour(std::uint8_t index) {
    return shaded(palette_hue(index), 0.15 + 0.85 * (index & 15) / 15.0);
}

SurfaceLook surface_look(std::uint16_t code, Shading shading) {
    if (!plg::is_fixed_colour(code))
        return {hues[plg::base_colour_of(code)], true};
    const auto index = static_cast<std::uint8_t>(plg::surface_parameter_of(code));
    if (shading == Shading::renderer)
        return {palette_colour(index), false};
    // Lit, the shades span half the range, so that the light, not the
    // shade, decides how dark a face is: the darkest shade would hide the
    // shape.
    return {shaded(palette_hue(index), 0.5 + 0.5 * (index & 15) / 15.0), true};
}

Rgb lit_colour(Rgb base, double light) {
    const double l = light > 0 ? std::min(light, 1.0) : 0.0; // NaN too gives 0
    const double factor = 0.3 + 0.6 * l, sheen = 50 * l * l;
    return {channel(base.r * factor + sheen), channel(base.g * factor + sheen),
            channel(base.b * factor + sheen)};
}

Rgb front_colour(std::uint16_t code, double light, Shading shading) {
    const SurfaceLook look = surface_look(code, shading);
    return look.lit ? lit_colour(look.base, light) : look.base;
}

} // namespace plgview
