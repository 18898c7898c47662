#include "plgview/picture.hpp"

#include "plgview/font.hpp"
#include "plgview/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgview {

namespace {

template <class Visit> void for_each_point(const std::vector<ObjectShape> &shapes, Visit visit) {
    for (const ObjectShape &shape : shapes) {
        for (const Vector3 &p : shape.corners)
            visit(p);
        for (const Vector3 &p : shape.points)
            visit(p);
    }
}

// How the view's coordinates map to the panel: x to the right and y up around
// a centre, and the depth from the nearest point (1) to the farthest (0).
struct Fit {
    double centre_u = 0, centre_v = 0, scale = 1;
    double panel_x = 0, panel_y = 0; // where the centre goes
    double nearest = 0, depth_range = 1;

    ScreenPoint to_screen(const Vector3 &q) const {
        return {panel_x + (q.x - centre_u) * scale, panel_y - (q.y - centre_v) * scale,
                1 - (nearest - q.z) / depth_range};
    }
};

// Everything fitted into the panel with a margin of 4% on each side, and
// below the label at the top.
Fit fit_of(const std::vector<ObjectShape> &shapes, const Panel &panel, int label_band) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double u0 = inf, u1 = -inf, v0 = inf, v1 = -inf, d0 = inf, d1 = -inf;
    for_each_point(shapes, [&](const Vector3 &p) {
        const Vector3 q = panel.camera.to_view(p);
        u0 = std::min(u0, q.x), u1 = std::max(u1, q.x);
        v0 = std::min(v0, q.y), v1 = std::max(v1, q.y);
        d0 = std::min(d0, q.z), d1 = std::max(d1, q.z);
    });
    const double margin = panel.size * 0.04;
    const double top = std::max(margin, double(label_band));
    const double width = panel.size - 2 * margin, height = panel.size - margin - top;
    Fit fit;
    fit.panel_x = panel.left + panel.size / 2.0;
    fit.panel_y = panel.top + top + height / 2;
    if (!(u1 >= u0))
        return fit; // nothing to draw
    fit.centre_u = (u0 + u1) / 2, fit.centre_v = (v0 + v1) / 2;
    const double scale_u = u1 > u0 ? width / (u1 - u0) : inf;
    const double scale_v = v1 > v0 ? height / (v1 - v0) : inf;
    fit.scale = std::min(scale_u, scale_v);
    if (fit.scale == inf)
        fit.scale = 1;
    fit.nearest = d1;
    fit.depth_range = d1 > d0 ? d1 - d0 : 1;
    return fit;
}

// How a face is painted, its outlines aside.
Paint paint_of(const Face &face, const Panel &panel, const PictureSettings &settings) {
    // The front is the clockwise side, away from the normal.
    const Vector3 n = panel.camera.to_view(face.normal);
    Paint paint;
    paint.stripes_behind = !face.marked;
    paint.colour = face.marked
                       ? signal_colour
                       : front_colour(face.code, light_on({-n.x, -n.y, -n.z}), settings.shading);
    return paint;
}

// A triangle to fill, by where it stands in the shapes, and its nearest depth.
struct Fill {
    float nearest;
    std::uint32_t shape, face, triangle;
};

// Triangles are filled nearest first, so that what lies behind something
// already filled costs little (the canvas passes over whole blocks of it),
// whatever order a file lists its polygons in. A front beats a back at the
// same depth in either order, and triangles equally near keep the order of
// the file; only where two fronts lie in one plane and overlap does the one
// that reaches nearer take the pixels they share.
void fill_shapes(const std::vector<ObjectShape> &shapes, const Fit &fit, const Panel &panel,
                 const PictureSettings &settings, DepthCanvas &canvas) {
    const auto screen_corner = [&](const ObjectShape &shape, const Face &face, std::uint32_t c) {
        return fit.to_screen(panel.camera.to_view(shape.corners[face.first_corner + c]));
    };
    std::vector<Fill> fills;
    for (std::uint32_t s = 0; s < shapes.size(); ++s) {
        const ObjectShape &shape = shapes[s];
        for (std::uint32_t f = 0; f < shape.faces.size(); ++f) {
            const Face &face = shape.faces[f];
            for (std::size_t i = face.first_triangle; i < face.first_triangle + face.triangles;
                 ++i) {
                const plg::Triangle &t = shape.triangles[i];
                float nearest = -std::numeric_limits<float>::infinity();
                for (std::uint32_t c : t)
                    nearest =
                        std::max(nearest, static_cast<float>(screen_corner(shape, face, c).depth));
                fills.push_back({nearest, s, f, static_cast<std::uint32_t>(i)});
            }
        }
    }
    std::stable_sort(fills.begin(), fills.end(),
                     [](const Fill &a, const Fill &b) { return a.nearest > b.nearest; });
    for (const Fill &fill : fills) {
        const ObjectShape &shape = shapes[fill.shape];
        const Face &face = shape.faces[fill.face];
        const plg::Triangle &t = shape.triangles[fill.triangle];
        Paint paint = paint_of(face, panel, settings);
        paint.outline = settings.edges ? shape.outlines[fill.triangle] : 0u;
        canvas.fill(screen_corner(shape, face, t[0]), screen_corner(shape, face, t[1]),
                    screen_corner(shape, face, t[2]), paint);
    }
}

ClipRect clip_of(const Panel &panel) {
    return {panel.left, panel.top, panel.left + panel.size, panel.top + panel.size};
}

void fill_box(Image &image, const ClipRect &clip, int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = std::max(y0, clip.top); y <= std::min(y1, clip.bottom - 1); ++y)
        for (int x = std::max(x0, clip.left); x <= std::min(x1, clip.right - 1); ++x)
            image.set(x, y, colour);
}

void mark_points(const ObjectShape &shape, const Fit &fit, const Panel &panel, Image &image) {
    const int radius = mark_radius(panel.size);
    const ClipRect clip = clip_of(panel);
    for (const Vector3 &p : shape.points) {
        const ScreenPoint s = fit.to_screen(panel.camera.to_view(p));
        const int x = static_cast<int>(std::floor(s.x)), y = static_cast<int>(std::floor(s.y));
        fill_box(image, clip, x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1,
                 signal_outline);
        fill_box(image, clip, x - radius, y - radius, x + radius, y + radius, signal_colour);
    }
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
    bool overlaps(const Box &o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The objects' names, each over the middle of what is drawn of it, or up to
// three lines above or below where the names placed before it leave room; a
// name that finds no room is left out, rather than drawn far from its object.
void label_shapes(const std::vector<ObjectShape> &shapes, const Fit &fit, const Panel &panel,
                  int scale, Image &image) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<Box> placed;
    for (const ObjectShape &shape : shapes) {
        double x0 = inf, x1 = -inf, y0 = inf, y1 = -inf;
        for (const Vector3 &p : shape.corners) {
            const ScreenPoint s = fit.to_screen(panel.camera.to_view(p));
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
        if (!(x1 >= x0))
            continue;
        const int width = text_width(shape.name, scale), height = text_height(scale);
        // The text with the ring of its halo.
        Box box;
        box.left = static_cast<int>(std::lround((x0 + x1) / 2)) - width / 2 - scale;
        box.top = static_cast<int>(std::lround((y0 + y1) / 2)) - height / 2 - scale;
        box.right = box.left + width + 2 * scale;
        box.bottom = box.top + height + 2 * scale;
        const auto free = [&](const Box &b) {
            return std::none_of(placed.begin(), placed.end(),
                                [&](const Box &other) { return other.overlaps(b); });
        };
        std::optional<Box> room;
        for (int step : {0, 1, -1, 2, -2, 3, -3}) {
            Box moved = box;
            moved.top += step * line_advance * scale;
            moved.bottom += step * line_advance * scale;
            if (free(moved)) {
                room = moved;
                break;
            }
        }
        if (!room)
            continue;
        box = *room;
        placed.push_back(box);
        draw_text(image, clip_of(panel), box.left + scale, box.top + scale, shape.name, scale,
                  label_colour, label_halo);
    }
}

void draw_panel(const std::vector<ObjectShape> &shapes, const Panel &panel,
                const PictureSettings &settings, Image &image) {
    const int scale = settings.labels ? label_scale(panel.size) : 0;
    const int band = scale > 0 ? (glyph_height + 4) * scale : 0;
    const Fit fit = fit_of(shapes, panel, band);
    DepthCanvas canvas(image, panel.left, panel.top, panel.size);
    fill_shapes(shapes, fit, panel, settings, canvas);
    for (const ObjectShape &shape : shapes)
        mark_points(shape, fit, panel, image);
    if (scale == 0)
        return;
    if (shapes.size() > 1)
        label_shapes(shapes, fit, panel, scale, image);
    draw_text(image, clip_of(panel), panel.left + 2 * scale, panel.top + 2 * scale, panel.label,
              scale, label_colour, label_halo);
}

void draw_grid_lines(Image &image, int cell) {
    constexpr Rgb line{150, 160, 176};
    for (int i = 0; i < image.width(); ++i) {
        image.set(cell, i, line);
        image.set(i, cell, line);
    }
}

} // namespace

int label_scale(int panel_size) { return panel_size < 96 ? 0 : std::max(1, panel_size / 256); }

int mark_radius(int panel_size) { return 1 + std::max(1, panel_size / 256); }

std::vector<Panel> panels_of(const PictureSettings &settings) {
    const int size = settings.size;
    if (settings.from) {
        if (std::optional<Camera> camera = camera_from(*settings.from))
            return {{settings.from_label, *camera, 0, 0, size}};
    }
    if (settings.view != View::all)
        return {{std::string(view_name(settings.view)), camera_of(settings.view), 0, 0, size}};
    const int cell = size / 2;
    std::vector<Panel> panels;
    const View grid[] = {View::top, View::front, View::side, View::iso};
    for (int i = 0; i < 4; ++i)
        panels.push_back({std::string(view_name(grid[i])), camera_of(grid[i]), (i % 2) * cell,
                          (i / 2) * cell, cell});
    return panels;
}

Image draw_picture(const std::vector<plg::Object> &objects, const PictureSettings &settings,
                   std::span<const Marks> marks) {
    return draw_shapes(shapes_of(objects, marks), settings);
}

Image draw_shapes(const std::vector<ObjectShape> &shapes, const PictureSettings &settings) {
    Image image(settings.size, settings.size, background_colour);
    const std::vector<Panel> panels = panels_of(settings);
    for (const Panel &panel : panels)
        draw_panel(shapes, panel, settings, image);
    if (panels.size() > 1 && panels[1].left < settings.size)
        draw_grid_lines(image, panels[1].left);
    return image;
}

} // namespace plgview
