// Pictures in memory and the filling of triangles with a depth test.
#pragma once

#include "plgview/colours.hpp"

#include <cstdint>
#include <vector>

namespace plgview {

// Rows from the top, pixels from the left, three bytes (red, green, blue) each.
class Image {
  public:
    Image(int width, int height, Rgb fill);
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb colour) {
        std::uint8_t *p =
            pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3;
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }
    const std::uint8_t *row(int y) const {
        return pixels_.data() + std::size_t(y) * std::size_t(width_) * 3;
    }

  private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// A point in pixels: x to the right, y down, from the top left corner of the
// image; the depth grows toward the viewer.
struct ScreenPoint {
    double x = 0, y = 0, depth = 0;
};

// A square part of an image with a depth for each pixel, where nothing has
// been drawn yet.
class DepthCanvas {
  public:
    DepthCanvas(Image &image, int left, int top, int size);

    // Paints each pixel of the canvas whose centre lies inside the triangle
    // or on its edges, and where nothing nearer is drawn yet: with `colour`,
    // or for a back face with the back stripes. Either orientation fills.
    void fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c, bool back,
              Rgb colour);

  private:
    Image &image_;
    int left_, top_, size_;
    std::vector<float> depth_;
};

} // namespace plgview
