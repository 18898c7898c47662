#include "plgview/colours.hpp"

#include <algorithm>

namespace plgview {

namespace {

struct Hue {
    const char *name;
    Rgb full;
};

// kestrio's colour list, 1 to 15, with a neutral grey for 0.
constexpr Hue hues[16] = {
    {"grey", {200, 200, 200}},      {"Red", {220, 40, 40}},        {"Orange", {240, 140, 30}},
    {"Pink", {250, 150, 185}},      {"Beige", {225, 200, 160}},    {"Lt Yellow", {250, 240, 140}},
    {"Yellow", {240, 215, 20}},     {"Lt green", {140, 230, 120}}, {"Green", {30, 160, 50}},
    {"Turquoise", {40, 200, 190}},  {"Lt Blue", {130, 180, 250}},  {"Blue", {40, 70, 220}},
    {"Lt Purple", {190, 140, 240}}, {"Purple", {125, 40, 165}},    {"Dk gray", {90, 90, 90}},
    {"Lt Gray", {225, 225, 225}},
};

std::uint8_t scaled(std::uint8_t channel, double factor) {
    return static_cast<std::uint8_t>(std::clamp(channel * factor + 0.5, 0.0, 255.0));
}

Rgb shaded(Rgb colour, double factor) {
    return {scaled(colour.r, factor), scaled(colour.g, factor), scaled(colour.b, factor)};
}

} // namespace

const char *base_colour_name(unsigned base) { return hues[base & 15].name; }

Rgb palette_colour(std::uint8_t index) {
    const Rgb hue = (index >> 4) == 0 ? Rgb{255, 255, 255} : hues[index >> 4].full;
    return shaded(hue, 0.15 + 0.85 * (index & 15) / 15.0);
}

Rgb front_colour(std::uint16_t code, double light) {
    if ((code >> 12) == 0)
        return palette_colour(static_cast<std::uint8_t>(code & 0xFF));
    // Some light reaches every face, so that faces turned away keep their hue.
    return shaded(hues[(code >> 8) & 15].full, 0.3 + 0.7 * std::clamp(light, 0.0, 1.0));
}

} // namespace plgview
