#include "plgview/raster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgview {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height * 3) {
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
    }
}

Rgb Image::at(int x, int y) const {
    const std::uint8_t *p = row(y) + std::size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

void Image::set(int x, int y, Rgb colour) {
    std::uint8_t *p = pixels_.data() + (std::size_t(y) * width_ + x) * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

DepthCanvas::DepthCanvas(Image &image, int left, int top, int size)
    : image_(image), left_(left), top_(top), size_(size),
      depth_(std::size_t(size) * size, -std::numeric_limits<float>::infinity()) {}

namespace {

// Twice the signed area of (a, b, p): which side of the edge a-b p lies on.
double edge(const ScreenPoint &a, const ScreenPoint &b, double px, double py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

int clamped_floor(double v, int low, int high) {
    if (!(v > low)) // also catches NaN
        return low;
    return v >= high ? high : static_cast<int>(std::floor(v));
}

} // namespace

void DepthCanvas::fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c, bool back,
                       Rgb colour) {
    const double area = edge(a, b, c.x, c.y);
    if (!(std::abs(area) > 0)) // no area, or a coordinate that is not finite
        return;
    const double sign = area > 0 ? 1.0 : -1.0;
    // Pixel centres at +0.5; the box is clipped to the canvas.
    const int x0 = clamped_floor(std::min({a.x, b.x, c.x}) - 0.5, left_, left_ + size_ - 1);
    const int x1 = clamped_floor(std::max({a.x, b.x, c.x}) - 0.5, left_ - 1, left_ + size_ - 1);
    const int y0 = clamped_floor(std::min({a.y, b.y, c.y}) - 0.5, top_, top_ + size_ - 1);
    const int y1 = clamped_floor(std::max({a.y, b.y, c.y}) - 0.5, top_ - 1, top_ + size_ - 1);
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5;
            const double wa = edge(b, c, px, py) * sign, wb = edge(c, a, px, py) * sign,
                         wc = edge(a, b, px, py) * sign;
            if (wa < 0 || wb < 0 || wc < 0)
                continue;
            const float depth =
                static_cast<float>((wa * a.depth + wb * b.depth + wc * c.depth) / (area * sign));
            float &kept = depth_[std::size_t(y - top_) * size_ + (x - left_)];
            if (!(depth > kept))
                continue;
            kept = depth;
            image_.set(x, y, back ? back_colour(x, y) : colour);
        }
    }
}

} // namespace plgview
