#include "plgview/raster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgview {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(offset(0, height)) {
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
    }
}

Rgb Image::at(int x, int y) const {
    const std::uint8_t *p = pixels_.data() + offset(x, y);
    return {p[0], p[1], p[2]};
}

DepthCanvas::DepthCanvas(Image &image, int left, int top, int size)
    : image_(image), left_(left), top_(top), size_(size),
      depth_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
             -std::numeric_limits<float>::infinity()) {}

namespace {

// Positions in 1/256 of a pixel; a pixel's centre is at 256 x + 128.
constexpr std::int64_t subpixels = 256;
// Beyond this many pixels from the corner of the image a corner is not
// snapped (no fitted picture comes near it): the edge products stay well
// within 64 bits.
constexpr double farthest = 1 << 20;

struct Snapped {
    std::int64_t x = 0, y = 0;
};

bool snap(const ScreenPoint &p, Snapped &s) {
    if (!(std::abs(p.x) < farthest && std::abs(p.y) < farthest)) // also catches NaN
        return false;
    s = {std::llround(p.x * subpixels), std::llround(p.y * subpixels)};
    return true;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) { // b > 0
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); } // b > 0

// One edge of a triangle as a function of the pixel centre, positive inside:
// e(X, Y) = a (X - from.x) + b (Y - from.y), in subpixels.
struct Edge {
    std::int64_t a = 0, b = 0;
    Snapped from;
    // On the edge itself, inside when a point a hair to the right (and
    // lower down) is.
    bool keeps_its_line() const { return a > 0 || (a == 0 && b > 0); }
};

Edge edge_of(const Snapped &p, const Snapped &q, std::int64_t sign) {
    return {-(q.y - p.y) * sign, (q.x - p.x) * sign, p};
}

int clamped(std::int64_t v, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(v, low, high));
}

} // namespace

void DepthCanvas::fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c,
                       const Paint &paint) {
    Snapped s[3];
    if (!snap(a, s[0]) || !snap(b, s[1]) || !snap(c, s[2]))
        return;
    const std::int64_t area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (area == 0)
        return;
    // y grows downward: a positive area goes round clockwise on the screen.
    const bool back = area < 0;
    const std::int64_t sign = back ? -1 : 1;
    const Edge edges[3] = {edge_of(s[0], s[1], sign), edge_of(s[1], s[2], sign),
                           edge_of(s[2], s[0], sign)};
    // Within half a pixel of an outlined edge, across the rows for an edge
    // more horizontal than vertical and along them for the others, e is below
    // half a pixel times the larger of a and b. Exactly half a pixel from it,
    // the pixel goes to the side that keeps pixels on the edge itself: of two
    // neighbours, one draws it.
    std::int64_t outline_reach[3] = {-1, -1, -1};
    bool outline_tie[3] = {false, false, false};
    for (int e = 0; e < 3; ++e)
        if (paint.outline & (1u << e)) {
            outline_reach[e] = subpixels / 2 * std::max(std::abs(edges[e].a), std::abs(edges[e].b));
            outline_tie[e] = edges[e].keeps_its_line();
        }

    // The depth is a plane over the screen: depth = at_origin + dx * x + dy * y.
    const ScreenPoint *corners[3] = {&a, &b, &c};
    double px[3], py[3];
    for (int i = 0; i < 3; ++i)
        px[i] = double(s[i].x) / subpixels, py[i] = double(s[i].y) / subpixels;
    const double double_area = double(area) / (subpixels * subpixels);
    const double dx = ((py[1] - py[2]) * corners[0]->depth + (py[2] - py[0]) * corners[1]->depth +
                       (py[0] - py[1]) * corners[2]->depth) /
                      double_area;
    const double dy = ((px[2] - px[1]) * corners[0]->depth + (px[0] - px[2]) * corners[1]->depth +
                       (px[1] - px[0]) * corners[2]->depth) /
                      double_area;
    constexpr double back_bias = 1e-5;
    const double at_origin = corners[0]->depth - dx * px[0] - dy * py[0] - (back ? back_bias : 0);

    // Rows whose centres (256 y + 128) lie between the lowest and highest corner.
    const std::int64_t low_y = std::min({s[0].y, s[1].y, s[2].y});
    const std::int64_t high_y = std::max({s[0].y, s[1].y, s[2].y});
    const int y0 = clamped(ceil_div(low_y - subpixels / 2, subpixels), top_, top_ + size_);
    const int y1 =
        clamped(floor_div(high_y - subpixels / 2, subpixels), top_ - 1, top_ + size_ - 1);
    for (int y = y0; y <= y1; ++y) {
        const std::int64_t centre_y = subpixels * y + subpixels / 2;
        // e(x) = slope x + offset[e] at the centre of pixel x of this row.
        std::int64_t slope[3], offset[3];
        std::int64_t x0 = left_, x1 = left_ + size_ - 1;
        for (int e = 0; e < 3; ++e) {
            const Edge &edge = edges[e];
            slope[e] = subpixels * edge.a;
            offset[e] = edge.a * (subpixels / 2 - edge.from.x) + edge.b * (centre_y - edge.from.y);
            if (edge.a > 0)
                x0 = std::max(x0, ceil_div(-offset[e], slope[e]));
            else if (edge.a < 0)
                x1 = std::min(x1, ceil_div(offset[e], -slope[e]) - 1);
            else if (offset[e] < 0 || (offset[e] == 0 && !edge.keeps_its_line()))
                x1 = x0 - 1;
        }
        if (x0 > x1)
            continue;
        float *kept = depth_.data() + static_cast<std::ptrdiff_t>(y - top_) * size_ + (x0 - left_);
        double depth = at_origin + dy * (y + 0.5) + dx * (double(x0) + 0.5);
        const bool striped = back && paint.stripes_behind;
        for (int x = static_cast<int>(x0); x <= x1; ++x, ++kept, depth += dx) {
            const float d = static_cast<float>(depth);
            if (!(d > *kept))
                continue;
            *kept = d;
            Rgb colour = striped ? back_colour(x, y) : paint.colour;
            if (paint.outline != 0)
                for (int e = 0; e < 3; ++e)
                    if (const std::int64_t at = slope[e] * x + offset[e];
                        at < outline_reach[e] || (at == outline_reach[e] && outline_tie[e]))
                        colour = edge_colour;
            image_.set(x, y, colour);
        }
    }
}

} // namespace plgview
