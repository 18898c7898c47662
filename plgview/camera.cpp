/*
 * Turns a viewing direction or a named view into the screen's three axes, and works out how
 * brightly a face is lit. The fixed views pass through camera_from just as a free direction does,
 * so one rule decides what is right and up. view_named searches with view_name, which keeps the
 * names in one place.
 */
#include "plgview/camera.hpp"

#include <algorithm>
#include <cmath>

namespace plgview {

Vector3 cross(const Vector3 &a, const Vector3 &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 unit(const Vector3 &v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0 ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}

std::optional<Camera> camera_from(const Vector3 &direction) {
    // Scaled first, so that neither 1e300 nor 1e-300 overflows or vanishes.
    const double largest =
        std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (!(largest > 0) || !std::isfinite(largest))
        return std::nullopt;
    Camera c;
    c.toward = unit({direction.x / largest, direction.y / largest, direction.z / largest});
    // This works out to (z, 0, -x) of toward, so looking from +x puts -z on the right. Its length
    // shrinks to 0 as the direction nears the vertical.
    const Vector3 right = cross({0, 1, 0}, c.toward);
    // Straight down or up, "up" on the screen is no longer y: x stays to the right.
    c.right = dot(right, right) > 1e-18 ? unit(right) : Vector3{1, 0, 0};
    c.up = cross(c.toward, c.right);
    return c;
}

std::optional<View> view_named(std::string_view name) {
    // A view missing from this list could not be chosen by name.
    for (View view : {View::iso, View::front, View::top, View::side, View::all})
        if (name == view_name(view))
            return view;
    return std::nullopt;
}

std::string_view view_name(View view) {
    switch (view) {
    case View::front:
        return "front";
    case View::top:
        return "top";
    case View::side:
        return "side";
    case View::all:
        return "all";
    default:
        return "iso";
    }
}

Camera camera_of(View view) {
    switch (view) {
    case View::front:
        return *camera_from({0, 0, 1});
    case View::top:
        return *camera_from({0, 1, 0});
    case View::side:
        return *camera_from({1, 0, 0});
    default: {
        // 45 degrees round from +z toward +x, 30 degrees above the horizon.
        const double half_root_two = std::sqrt(0.5), elevation_cos = std::sqrt(0.75);
        // The squares 0.375, 0.25 and 0.375 add up to 1, so the vector has unit length before
        // camera_from scales it.
        return *camera_from({half_root_two * elevation_cos, 0.5, half_root_two * elevation_cos});
    }
    }
}

const Vector3 light_direction = unit({-0.45, 0.6, 0.65});

double light_on(const Vector3 &normal) {
    const double light = dot(normal, light_direction);
    // Faces turned away get 0, and a product that rounding lifts just above 1 is cut back.
    return light > 0 ? std::min(light, 1.0) : 0.0;
}

} // namespace plgview
