// The viewer's own colours for surface codes. The renderer's palette lies
// outside the suite; these only make codes tell apart at a glance.
//
// Shading types 1 to 3 (cosine, metal, glass; and the unused 4 to 15) take
// their hue from the base colour (bits 8-11), in the order of kestrio's colour
// list, and their shade from the light. A fixed colour (type 0) is a palette
// index: its low byte picks one of 256 colours, 16 hues (index / 16, the
// same hues) of 16 shades (index % 16, dark to light), lit by nothing.
#pragma once

#include <cstdint>

namespace plgview {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

constexpr Rgb background_colour{196, 208, 224};

// The colour a polygon's front shows; `light` is 0 (facing away from the
// light) to 1 (facing it).
Rgb front_colour(std::uint16_t code, double light);

// The fixed colour of a palette index (the low byte of a type 0 code).
Rgb palette_colour(std::uint8_t index);

// The back of every polygon, whatever its code: two tones in diagonal
// stripes, so that a polygon seen from behind stands out.
constexpr Rgb back_stripe_light{168, 56, 72};
constexpr Rgb back_stripe_dark{84, 28, 40};
inline Rgb back_colour(int x, int y) {
    return ((x + y) / 4) % 2 == 0 ? back_stripe_light : back_stripe_dark;
}

} // namespace plgview
