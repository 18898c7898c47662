// A small built-in font for the labels of a picture: 5 by 7 pixels a
// letter, printable ASCII; any other byte is drawn as "?".
#pragma once

#include "plgview/raster.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace plgview {

constexpr int glyph_width = 5, glyph_height = 7;
// From the start of one letter to the next, and of one line to the next.
constexpr int glyph_advance = glyph_width + 1, line_advance = glyph_height + 1;

// Whether the pixel (column, row) of a letter is set.
bool glyph_pixel(char letter, int column, int row);

// The width and height of a text drawn with each font pixel `scale` pixels
// wide; a text as wide as any picture can be is cut to what fits it.
inline int text_width(std::string_view text, int scale) {
    constexpr std::size_t longest = 4096;
    const int letters = static_cast<int>(std::min(text.size(), longest));
    return letters == 0 ? 0 : (letters * glyph_advance - 1) * scale;
}
inline int text_height(int scale) { return glyph_height * scale; }

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
};

// Draws `text` with its top left corner at (left, top), each font pixel a
// square of `scale` pixels, in `colour` with a ring of `halo` one scale wide
// around the letters; only within `clip` (and only the letters that reach
// into it are looked at).
void draw_text(Image &image, const ClipRect &clip, int left, int top, std::string_view text,
               int scale, Rgb colour, Rgb halo);

} // namespace plgview
