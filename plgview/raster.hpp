// Pictures in memory and the filling of triangles with a depth test.
#pragma once

#include "plgview/colours.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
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
        std::uint8_t *p = pixels_.data() + offset(x, y);
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }
    const std::uint8_t *row(int y) const { return pixels_.data() + offset(0, y); }

  private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               3;
    }
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// A point in pixels: x to the right, y down, from the top left corner of the
// image; the depth grows toward the viewer.
struct ScreenPoint {
    double x = 0, y = 0, depth = 0;
};

// How a triangle is painted: its front in one colour, its back in the back
// stripes (or, when `stripes_behind` is off, in the same colour); and, when
// `outline` names some of its edges (bit 0 the edge a-b, bit 1 b-c, bit 2
// c-a), the pixels along those edges in the edge colour: those whose centres
// lie within half a pixel of the edge, inside the triangle, counted across
// the rows for an edge that is more horizontal than vertical and along them
// for the others. Of two neighbouring polygons each draws its side, so that
// their shared edge is one pixel wide; an edge with nothing beside it is
// drawn only where a centre lies within its reach.
struct Paint {
    Rgb colour;
    bool stripes_behind = true;
    unsigned outline = 0;
};

// A point snapped to 1/256 of a pixel.
struct Snapped {
    std::int64_t x = 0, y = 0;
};

// A pixel belongs to a triangle when its centre lies inside it. A centre
// exactly on an edge belongs to the triangle on the edge's right (for an edge
// across, the one below it), as if it lay a hair to the right and lower
// down; corners are snapped to 1/256 of a pixel and tested exactly. So of two
// triangles that share an edge, each pixel along it belongs to exactly one,
// whichever way either goes round, and no pixel falls between the faces of
// a closed object.
class DepthCanvas {
  public:
    // What cannot show is passed over: a block of pixels where everything
    // kept is nearer than the triangle, and a triangle filled before. Without
    // `culling` every pixel is tested, as a reference for it.
    enum class Culling { on, off };
    DepthCanvas(Image &image, int left, int top, int size, Culling culling = Culling::on);

    // Paints the triangle's pixels where nothing nearer is drawn yet. Its
    // front is seen when its corners go round clockwise on the screen (as
    // snapped, so that the side shown agrees with the pixels filled); a back
    // loses to a front at the same depth, so that of the two faces of a
    // two-sided polygon the one turned to the viewer shows.
    void fill(const ScreenPoint &a, const ScreenPoint &b, const ScreenPoint &c, const Paint &paint);

  private:
    // A triangle's snapped corners and their depths (as bits), in order.
    using TriangleKey = std::array<std::array<std::int64_t, 3>, 3>;
    struct KeyHash {
        std::size_t operator()(const TriangleKey &key) const;
    };
    // True when the same triangle was filled before; remembers it.
    bool seen_before(const Snapped (&s)[3], const ScreenPoint *const (&corners)[3]);

    Image &image_;
    int left_, top_, size_;
    Culling culling_;
    std::vector<float> depth_;
    // For each block of pixels, two floors that every pixel it keeps is at
    // least as near as: a depth, and the plane of a triangle that covered the
    // whole block.
    struct DepthPlane {
        double at_origin, dx, dy;
    };
    struct BlockFloor {
        float depth;
        DepthPlane plane;
    };
    int blocks_across_;
    std::vector<BlockFloor> block_floors_;
    std::unordered_set<TriangleKey, KeyHash> filled_;
};

} // namespace plgview
