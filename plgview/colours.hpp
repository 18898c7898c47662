// The viewer's own colours for surface codes. The renderer's palette lies
// outside the suite; these only make codes tell apart at a glance.
//
// Shading types 1 to 3 (cosine, metal, glass; and the unused 4 to 15) take
// their hue from the base colour (bits 8-11), in the order of kestrio's colour
// list. A fixed colour (type 0) is a palette index: its low byte picks one of
// 256 colours, 16 hues (index / 16, the same hues) of 16 shades (index % 16,
// dark to light). Every colour of a front face is then shaded by the light,
// fixed colours too (their shades then span half the range, so that the
// light shows the shape) unless they are drawn as the renderer draws them.
//
// Everything that draws an object (the PNG picture, and anything else that
// must look the same) takes its colours from here.
#pragma once

#include <cstdint>

namespace plgview {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

enum class Shading {
    all,      // every front face shaded by the light, fixed colours included
    renderer, // fixed colours flat, as the renderer draws them
};

constexpr Rgb background_colour{196, 208, 224};

// The colour of a surface code before any light, and whether light shades it.
struct SurfaceLook {
    Rgb base;
    bool lit = true;
};
SurfaceLook surface_look(std::uint16_t code, Shading shading);

// A base colour under the fixed light. `light` is the cosine of the angle
// between the face's front and the light: 0 (edge-on or facing away) to 1.
// Some light reaches every face, so that faces turned away keep their hue,
// and a face turned to the light takes a sheen of white, so that dark colours
// show their shape too.
Rgb lit_colour(Rgb base, double light);

// The colour a polygon's front shows under the light.
Rgb front_colour(std::uint16_t code, double light, Shading shading);

// The fixed colour of a palette index (the low byte of a type 0 code).
Rgb palette_colour(std::uint8_t index);

// The back of every polygon, whatever its code: two tones in diagonal
// stripes, so that a polygon seen from behind stands out.
constexpr Rgb back_stripe_light{168, 56, 72};
constexpr Rgb back_stripe_dark{84, 28, 40};
inline Rgb back_colour(int x, int y) {
    return ((x + y) / 4) % 2 == 0 ? back_stripe_light : back_stripe_dark;
}

// What the report names as a problem: a colour that no surface code gives,
// in either shading, under any light.
constexpr Rgb signal_colour{255, 0, 255};
// Around a marked vertex, so that the mark stands out on light and dark alike.
constexpr Rgb signal_outline{0, 0, 0};
// Polygon outlines, when they are drawn.
constexpr Rgb edge_colour{20, 24, 32};
// Labels: dark letters with a ring of the background around them.
constexpr Rgb label_colour{20, 24, 32};
constexpr Rgb label_halo = background_colour;

} // namespace plgview
