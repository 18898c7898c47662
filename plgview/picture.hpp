// The picture of a file's objects: flat-shaded polygons under a fixed light,
// seen along one of the views, the back of every polygon striped.
//
// The frame is right-handed with y up: the front view looks from +z with x to
// the right, the top view from +y with x to the right and -z up, the side view
// from +x with -z to the right. The front of a polygon is the side from which
// its vertices go round clockwise.
#pragma once

#include "plg/plg_object.hpp"
#include "plgview/raster.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace plgview {

enum class View { iso, front, top, side, all };

std::optional<View> view_named(std::string_view name);

// A square picture `size` pixels wide. Each view is fitted to its square; the
// view `all` puts top and front above side and iso, each half as wide.
// Polygons with an index that names no vertex, or without area, are left out.
Image draw_picture(const std::vector<plg::Object> &objects, View view, int size);

} // namespace plgview
