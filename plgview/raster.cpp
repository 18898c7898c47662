#include "plgview/raster.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace plgview {

namespace {

// Pixels are tested for depth a block of block_size x block_size at a time
// first: a block whose kept pixels are all nearer than a triangle over it is
// passed over whole.
constexpr int block_size = 8;

// A plane of depths as a pixel's depth is computed, at the pixel's centre.
template <class Plane> double depth_of(const Plane &plane, int x, int y) {
    return plane.at_origin + plane.dy * (y + 0.5) + plane.dx * (x + 0.5);
}

// Far more than the rounding of depth_of, which rounds each of its three
// terms and their sums: a plane this much below another at a block's corners
// is below it at every pixel between them.
template <class Plane> double rounding_reach(const Plane &plane, int x, int y) {
    return 1e-9 * (std::abs(plane.at_origin) + std::abs(plane.dy * (y + 0.5)) +
                   std::abs(plane.dx * (x + 0.5)));
}

// True when plane `a` lies below plane `b` (farther) at every pixel of the
// block from (x0, y0) to (x1, y1), by its corners.
template <class Plane>
bool lies_below(const Plane &a, const Plane &b, int x0, int y0, int x1, int y1) {
    for (int x : {x0, x1})
        for (int y : {y0, y1})
            if (!(depth_of(a, x, y) + rounding_reach(a, x, y) + rounding_reach(b, x, y) <=
                  depth_of(b, x, y)))
                return false;
    return true;
}

} // namespace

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

DepthCanvas::DepthCanvas(Image &image, int left, int top, int size, Culling culling)
    : image_(image), left_(left), top_(top), size_(size), culling_(culling),
      depth_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
             -std::numeric_limits<float>::infinity()),
      blocks_across_((size + block_size - 1) / block_size),
      block_floors_(static_cast<std::size_t>(blocks_across_) *
                        static_cast<std::size_t>(blocks_across_),
                    BlockFloor{-std::numeric_limits<float>::infinity(),
                               {-std::numeric_limits<double>::infinity(), 0, 0}}) {}

namespace {

// Positions in 1/256 of a pixel; a pixel's centre is at 256 x + 128.
constexpr std::int64_t subpixels = 256;
// Beyond this many pixels from the corner of the image a corner is not
// snapped (no fitted picture comes near it): the edge products stay well
// within 64 bits.
constexpr double farthest = 1 << 20;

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

std::size_t DepthCanvas::KeyHash::operator()(const TriangleKey &key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (const auto &corner : key)
        for (std::int64_t v : corner)
            h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3u;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool DepthCanvas::seen_before(const Snapped (&s)[3], const ScreenPoint *const (&corners)[3]) {
    // The same corners in the same order make the same depths, bit for bit.
    TriangleKey key{};
    for (std::size_t i = 0; i < 3; ++i)
        key[i] = {s[i].x, s[i].y, std::bit_cast<std::int64_t>(corners[i]->depth)};
    return !filled_.insert(key).second;
}

void DepthCanvas::fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c,
                       const Paint &paint) {
    Snapped s[3];
    if (!snap(a, s[0]) || !snap(b, s[1]) || !snap(c, s[2]))
        return;
    const std::int64_t area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (area == 0)
        return;
    const ScreenPoint *const corners[3] = {&a, &b, &c};
    // A triangle drawn again loses every pixel to itself: whichever came
    // first keeps it. Files that repeat a large polygon thousands of times
    // cost no more than one; small ones cost little to draw again, and are
    // not remembered.
    constexpr std::int64_t remembered_area = 2 * 256 * subpixels * subpixels; // 256 pixels
    if (culling_ == Culling::on && std::abs(area) >= remembered_area && seen_before(s, corners))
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
    const DepthPlane plane{corners[0]->depth - dx * px[0] - dy * py[0] - (back ? back_bias : 0), dx,
                           dy};

    // Rows whose centres (256 y + 128) lie between the lowest and highest corner.
    const std::int64_t low_y = std::min({s[0].y, s[1].y, s[2].y});
    const std::int64_t high_y = std::max({s[0].y, s[1].y, s[2].y});
    const int y0 = clamped(ceil_div(low_y - subpixels / 2, subpixels), top_, top_ + size_);
    const int y1 =
        clamped(floor_div(high_y - subpixels / 2, subpixels), top_ - 1, top_ + size_ - 1);
    // The span of pixels of a row inside the triangle, and what the edge
    // functions are along it: e(x) = slope x + offset[e] at pixel x's centre.
    struct Span {
        int x0, x1;
        std::int64_t offset[3];
    };
    std::int64_t slope[3];
    for (int e = 0; e < 3; ++e)
        slope[e] = subpixels * edges[e].a;
    const auto span_of = [&](int y) {
        const std::int64_t centre_y = subpixels * y + subpixels / 2;
        Span span{};
        std::int64_t x0 = left_, x1 = left_ + size_ - 1;
        for (int e = 0; e < 3; ++e) {
            const Edge &edge = edges[e];
            span.offset[e] =
                edge.a * (subpixels / 2 - edge.from.x) + edge.b * (centre_y - edge.from.y);
            if (edge.a > 0)
                x0 = std::max(x0, ceil_div(-span.offset[e], slope[e]));
            else if (edge.a < 0)
                x1 = std::min(x1, ceil_div(span.offset[e], -slope[e]) - 1);
            else if (span.offset[e] < 0 || (span.offset[e] == 0 && !edge.keeps_its_line()))
                x1 = x0 - 1;
        }
        span.x0 = static_cast<int>(x0);
        span.x1 = static_cast<int>(x1);
        return span;
    };
    const bool striped = back && paint.stripes_behind;
    const auto draw = [&](int y, const Span &span, int from, int to) {
        float *kept =
            depth_.data() + static_cast<std::ptrdiff_t>(y - top_) * size_ + (from - left_);
        for (int x = from; x <= to; ++x, ++kept) {
            const auto d = static_cast<float>(depth_of(plane, x, y));
            if (!(d > *kept))
                continue;
            *kept = d;
            Rgb colour = striped ? back_colour(x, y) : paint.colour;
            if (paint.outline != 0)
                for (int e = 0; e < 3; ++e)
                    if (const std::int64_t at = slope[e] * x + span.offset[e];
                        at < outline_reach[e] || (at == outline_reach[e] && outline_tie[e]))
                        colour = edge_colour;
            image_.set(x, y, colour);
        }
    };

    Span spans[block_size];
    for (int block_top = top_ + (y0 - top_) / block_size * block_size; block_top <= y1;
         block_top += block_size) {
        const int block_bottom = std::min(block_top + block_size, top_ + size_) - 1;
        const int first = std::max(block_top, y0), last = std::min(block_bottom, y1);
        int from = left_ + size_, to = left_ - 1;
        for (int y = first; y <= last; ++y) {
            Span &span = spans[y - block_top] = span_of(y);
            if (span.x0 <= span.x1)
                from = std::min(from, span.x0), to = std::max(to, span.x1);
        }
        if (from > to)
            continue;
        BlockFloor *floors =
            block_floors_.data() +
            static_cast<std::ptrdiff_t>((block_top - top_) / block_size) * blocks_across_;
        for (int block_left = left_ + (from - left_) / block_size * block_size; block_left <= to;
             block_left += block_size) {
            const int block_right = std::min(block_left + block_size, left_ + size_) - 1;
            BlockFloor &floor = floors[(block_left - left_) / block_size];
            // Rounded as each step rounds, a depth grows or falls with x and
            // with y, so over a block it is largest and smallest at corners.
            float nearest = -std::numeric_limits<float>::infinity();
            float farthest = std::numeric_limits<float>::infinity();
            for (int x : {block_left, block_right})
                for (int y : {block_top, block_bottom}) {
                    const auto d = static_cast<float>(depth_of(plane, x, y));
                    nearest = std::max(nearest, d), farthest = std::min(farthest, d);
                }
            // Every pixel keeps the floors or something nearer: below them,
            // the triangle shows nowhere in the block.
            const bool has_plane = std::isfinite(floor.plane.at_origin);
            if (culling_ == Culling::on &&
                (!(nearest > floor.depth) ||
                 (has_plane && lies_below(plane, floor.plane, block_left, block_top, block_right,
                                          block_bottom))))
                continue;
            bool covers_block = first == block_top && last == block_bottom;
            for (int y = first; y <= last; ++y) {
                const Span &span = spans[y - block_top];
                covers_block = covers_block && span.x0 <= block_left && span.x1 >= block_right;
                const int x0 = std::max(span.x0, block_left), x1 = std::min(span.x1, block_right);
                if (x0 <= x1)
                    draw(y, span, x0, x1);
            }
            // Every pixel of the block now keeps this triangle or something
            // nearer: its farthest depth raises the depth floor, and it
            // becomes the plane floor unless the old one lies above it
            // somewhere.
            if (!covers_block)
                continue;
            floor.depth = std::max(floor.depth, farthest);
            if (!has_plane ||
                lies_below(floor.plane, plane, block_left, block_top, block_right, block_bottom))
                floor.plane = plane;
        }
    }
}

} // namespace plgview
