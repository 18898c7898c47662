#include "plgview/raster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgview {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 3) {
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

DepthCanvas::DepthCanvas(Image &image, int left, int top, int size)
    : image_(image), left_(left), top_(top), size_(size),
      depth_(std::size_t(size) * std::size_t(size), -std::numeric_limits<float>::infinity()) {}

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

// The pixel centres x + 0.5 of one row that lie on the inner side of an
// edge, whose edge function there is slope * x + offset: [low, high] is
// narrowed to them.
void narrow(double slope, double offset, double &low, double &high) {
    if (slope > 0)
        low = std::max(low, -offset / slope);
    else if (slope < 0)
        high = std::min(high, -offset / slope);
    else if (offset < 0)
        high = -std::numeric_limits<double>::infinity();
}

} // namespace

void DepthCanvas::fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c, bool back,
                       Rgb colour) {
    const double area = edge(a, b, c.x, c.y);
    if (!(std::abs(area) > 0)) // no area, or a coordinate that is not finite
        return;
    const double sign = area > 0 ? 1.0 : -1.0;
    const ScreenPoint *corners[3] = {&a, &b, &c};
    // The depth is a plane over the screen: depth = at_origin + dx * x + dy * y.
    const double dx =
        ((b.y - c.y) * a.depth + (c.y - a.y) * b.depth + (a.y - b.y) * c.depth) / area;
    const double dy =
        ((c.x - b.x) * a.depth + (a.x - c.x) * b.depth + (b.x - a.x) * c.depth) / area;
    const double at_origin = a.depth - dx * a.x - dy * a.y;
    // Rows whose pixel centres (+0.5) the triangle reaches, within the canvas.
    const int y0 = clamped_floor(std::min({a.y, b.y, c.y}) - 0.5, top_, top_ + size_ - 1);
    const int y1 = clamped_floor(std::max({a.y, b.y, c.y}) - 0.5, top_ - 1, top_ + size_ - 1);
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        // Each edge keeps the pixel centres on its inner side: one span a row.
        double low = left_ + 0.5, high = left_ + size_ - 0.5;
        for (int e = 0; e < 3; ++e) {
            const ScreenPoint &p = *corners[e], &q = *corners[(e + 1) % 3];
            const double slope = -(q.y - p.y) * sign;
            narrow(slope, ((q.x - p.x) * (py - p.y) + (q.y - p.y) * p.x) * sign, low, high);
        }
        if (!(low <= high))
            continue;
        const int x0 = static_cast<int>(std::ceil(low - 0.5));
        const int x1 = static_cast<int>(std::floor(high - 0.5));
        float *kept = depth_.data() + std::ptrdiff_t(y - top_) * size_ - left_;
        double depth = at_origin + dy * py + dx * (x0 + 0.5);
        for (int x = x0; x <= x1; ++x, depth += dx) {
            if (!(static_cast<float>(depth) > kept[x]))
                continue;
            kept[x] = static_cast<float>(depth);
            image_.set(x, y, back ? back_colour(x, y) : colour);
        }
    }
}

} // namespace plgview
