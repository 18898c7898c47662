#include "plgview/picture.hpp"

#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgview {

namespace {

struct Vector3 {
    double x = 0, y = 0, z = 0;
};

double dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 unit(const Vector3 &v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0 ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}

// A polygon ready to draw: its corners, the triangles that fill it and its
// unit normal (toward the side from which its corners go round
// counter-clockwise).
struct Drawable {
    std::vector<Vector3> corners;
    std::vector<plg::Triangle> triangles;
    Vector3 normal;
    std::uint16_t code = 0;
};

std::vector<Drawable> drawables_of(const std::vector<plg::Object> &objects) {
    std::vector<Drawable> drawables;
    for (const plg::Object &object : objects) {
        for (const plg::Polygon &polygon : object.polygons) {
            const auto indices = object.indices_of(polygon);
            if (std::any_of(indices.begin(), indices.end(), [&](std::int64_t i) {
                    return i < 0 || std::size_t(i) >= object.vertices.size();
                }))
                continue;
            const std::vector<plg::Corner> corners = plg::outline_of(object, polygon);
            const plg::WideVector normal = plg::newell_normal(corners);
            if (corners.size() < 3 || normal.is_zero())
                continue;
            Drawable d;
            d.code = polygon.code;
            d.normal = unit({double(normal.x), double(normal.y), double(normal.z)});
            for (const plg::Corner &c : corners)
                d.corners.push_back({double(c.at.x), double(c.at.y), double(c.at.z)});
            plg::triangulate(plg::projected(corners, plg::dominant_axis(normal)), d.triangles);
            drawables.push_back(std::move(d));
        }
    }
    return drawables;
}

// Where the viewer looks from: the directions that go to the right, up and
// toward the viewer on the screen, a right-handed frame.
struct Camera {
    Vector3 right, up, toward;
    Vector3 to_view(const Vector3 &p) const { return {dot(right, p), dot(up, p), dot(toward, p)}; }
};

// Seen from the direction `azimuth` degrees round from +z toward +x and
// `elevation` degrees above the horizon.
Camera camera_from(double azimuth, double elevation) {
    constexpr double degree = 3.14159265358979323846 / 180;
    const double a = azimuth * degree, e = elevation * degree;
    Camera c;
    c.toward = {std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
    c.right = {std::cos(a), 0, -std::sin(a)};
    c.up = {c.toward.y * c.right.z - c.toward.z * c.right.y,
            c.toward.z * c.right.x - c.toward.x * c.right.z,
            c.toward.x * c.right.y - c.toward.y * c.right.x};
    return c;
}

Camera camera_of(View view) {
    switch (view) {
    case View::front:
        return camera_from(0, 0);
    case View::top:
        return camera_from(0, 90);
    case View::side:
        return camera_from(90, 0);
    default:
        return camera_from(45, 30);
    }
}

// The light comes from the upper left, over the viewer's shoulder, in every view.
const Vector3 light_direction = unit({-0.45, 0.6, 0.65});

struct Fit {
    double centre_u = 0, centre_v = 0, scale = 1;
    double nearest = 0, depth_range = 1;
};

Fit fit_of(const std::vector<Drawable> &drawables, const Camera &camera, int size) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double u0 = inf, u1 = -inf, v0 = inf, v1 = -inf, d0 = inf, d1 = -inf;
    for (const Drawable &d : drawables)
        for (const Vector3 &p : d.corners) {
            const Vector3 q = camera.to_view(p);
            u0 = std::min(u0, q.x), u1 = std::max(u1, q.x);
            v0 = std::min(v0, q.y), v1 = std::max(v1, q.y);
            d0 = std::min(d0, q.z), d1 = std::max(d1, q.z);
        }
    Fit fit;
    if (drawables.empty())
        return fit;
    fit.centre_u = (u0 + u1) / 2, fit.centre_v = (v0 + v1) / 2;
    const double extent = std::max(u1 - u0, v1 - v0);
    const double room = size * 0.92; // a margin of 4% on each side
    fit.scale = extent > 0 ? room / extent : 1;
    fit.nearest = d1;
    fit.depth_range = d1 > d0 ? d1 - d0 : 1;
    return fit;
}

void draw_view(const std::vector<Drawable> &drawables, View view, Image &image, int left, int top,
               int size) {
    const Camera camera = camera_of(view);
    const Fit fit = fit_of(drawables, camera, size);
    DepthCanvas canvas(image, left, top, size);
    // A back face loses to a front face at the same depth, so that of the
    // two faces of a two-sided polygon the one turned to the viewer shows.
    constexpr double back_bias = 1e-5;
    std::vector<ScreenPoint> points;
    for (const Drawable &d : drawables) {
        const Vector3 n = camera.to_view(d.normal);
        const bool back = n.z > 0; // its corners go round counter-clockwise on the screen
        const Vector3 facing = back ? n : Vector3{-n.x, -n.y, -n.z};
        const Rgb colour = front_colour(d.code, dot(facing, light_direction));
        points.clear();
        for (const Vector3 &p : d.corners) {
            const Vector3 q = camera.to_view(p);
            double depth = 1 - (fit.nearest - q.z) / fit.depth_range;
            points.push_back({left + size / 2.0 + (q.x - fit.centre_u) * fit.scale,
                              top + size / 2.0 - (q.y - fit.centre_v) * fit.scale,
                              back ? depth - back_bias : depth});
        }
        for (const plg::Triangle &t : d.triangles)
            canvas.fill(points[t[0]], points[t[1]], points[t[2]], back, colour);
    }
}

void draw_grid_lines(Image &image, int cell) {
    constexpr Rgb line{150, 160, 176};
    for (int i = 0; i < image.width(); ++i) {
        image.set(cell, i, line);
        image.set(i, cell, line);
    }
}

} // namespace

std::optional<View> view_named(std::string_view name) {
    if (name == "iso")
        return View::iso;
    if (name == "front")
        return View::front;
    if (name == "top")
        return View::top;
    if (name == "side")
        return View::side;
    if (name == "all")
        return View::all;
    return std::nullopt;
}

Image draw_picture(const std::vector<plg::Object> &objects, View view, int size) {
    const std::vector<Drawable> drawables = drawables_of(objects);
    Image image(size, size, background_colour);
    if (view != View::all) {
        draw_view(drawables, view, image, 0, 0, size);
        return image;
    }
    const int cell = size / 2;
    draw_view(drawables, View::top, image, 0, 0, cell);
    draw_view(drawables, View::front, image, cell, 0, cell);
    draw_view(drawables, View::side, image, 0, cell, cell);
    draw_view(drawables, View::iso, image, cell, cell, cell);
    if (cell < size)
        draw_grid_lines(image, cell);
    return image;
}

} // namespace plgview
