// The picture of a file's objects: polygons shaded under a fixed light, seen
// along one or four views, the back of every polygon striped, what the
// report names marked in the signal colour, and each panel labelled.
//
// The front of a polygon is the side from which its vertices go round
// clockwise (camera.hpp gives the frame and the views).
#pragma once

#include "plg/plg_object.hpp"
#include "plgview/camera.hpp"
#include "plgview/colours.hpp"
#include "plgview/marks.hpp"
#include "plgview/raster.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plgview {

struct ObjectShape;

struct PictureSettings {
    View view = View::iso;
    // A direction to look from instead of the view, and its label.
    std::optional<Vector3> from;
    std::string from_label;
    int size = 512; // the picture is square
    Shading shading = Shading::all;
    bool edges = false; // polygon outlines
    bool labels = true; // view names, and object names when there are several
};

// A square part of the picture and what it shows.
struct Panel {
    std::string label;
    Camera camera;
    int left = 0, top = 0, size = 0;
};

// One panel, or for the view `all` four, each half as wide: top and front
// above side and iso.
std::vector<Panel> panels_of(const PictureSettings &settings);

// The scale of the labels on a panel (each font pixel this many pixels wide),
// or 0 when the panel is too small to carry any.
int label_scale(int panel_size);

// A marked vertex is a square this many pixels from its middle to its side,
// in a ring of the outline colour one pixel wide.
int mark_radius(int panel_size);

// The whole picture. `marks` gives the marks of each object, by the
// objects' order (fewer, or none: nothing marked). Polygons with an index
// that names no vertex, or without area, are not filled.
Image draw_picture(const std::vector<plg::Object> &objects, const PictureSettings &settings,
                   std::span<const Marks> marks = {});

// The same from the objects' shapes (shapes.hpp), where they are made once
// for the page too.
Image draw_shapes(const std::vector<ObjectShape> &shapes, const PictureSettings &settings);

} // namespace plgview
