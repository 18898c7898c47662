// Where the viewer looks from, and where the light comes from.
//
// The frame is right-handed with y up. The front view looks from +z with x to
// the right, the top view from +y with x to the right and -z up, the side view
// from +x with -z to the right, the iso view from the front, right and above;
// any other direction keeps y up on the screen (x to the right when looking
// straight down or up). The projection is parallel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plgview {

struct Vector3 {
    double x = 0, y = 0, z = 0;
};

inline double dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(const Vector3 &a, const Vector3 &b);
// The vector scaled to length 1; a zero vector stays zero.
Vector3 unit(const Vector3 &v);

// The directions that go to the right, up and toward the viewer on the
// screen: a right-handed frame.
struct Camera {
    Vector3 right, up, toward;
    Vector3 to_view(const Vector3 &p) const { return {dot(right, p), dot(up, p), dot(toward, p)}; }
};

// The camera that looks at the object from `direction` (from the object
// toward the viewer); nothing for a zero direction or one that is not finite.
std::optional<Camera> camera_from(const Vector3 &direction);

enum class View { iso, front, top, side, all };

std::optional<View> view_named(std::string_view name);
// The name a view goes by on the command line and on its panel.
std::string_view view_name(View view);

// The camera of one of the four fixed views (not `all`).
Camera camera_of(View view);

// Where the light comes from, in the viewer's frame: from the upper left,
// over the viewer's shoulder, whatever the view.
extern const Vector3 light_direction;

// How much light falls on a face whose front faces `normal` (a unit vector in
// the viewer's frame): 0 to 1.
double light_on(const Vector3 &normal);

} // namespace plgview
