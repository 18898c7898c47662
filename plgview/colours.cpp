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

std::uint8_t scaled(std::uint8_t channel, double factor) {
    return static_cast<std::uint8_t>(std::clamp(channel * factor + 0.5, 0.0, 255.0));
}

Rgb shaded(Rgb colour, double factor) {
    return {scaled(colour.r, factor), scaled(colour.g, factor), scaled(colour.b, factor)};
}

} // namespace

Rgb palette_colour(std::uint8_t index) {
    const Rgb hue = (index >> 4) == 0 ? Rgb{255, 255, 255} : hues[index >> 4];
    return shaded(hue, 0.15 + 0.85 * (index & 15) / 15.0);
}

Rgb front_colour(std::uint16_t code, double light) {
    if (plg::is_fixed_colour(code))
        return palette_colour(static_cast<std::uint8_t>(plg::surface_parameter_of(code)));
    // Some light reaches every face, so that faces turned away keep their hue.
    return shaded(hues[plg::base_colour_of(code)], 0.3 + 0.7 * std::clamp(light, 0.0, 1.0));
}

} // namespace plgview
