// The HTML page of --html: one self-contained file, its data, script and
// style inline, that fetches nothing, so that it opens offline and from a
// mail attachment. In a browser it draws what the PNG picture draws (the
// same triangles, colours, back stripes, marks and labels), turns and zooms
// the objects, switches each on and off, and finds each problem of the
// report: choosing one turns the view to its polygon or vertex.
//
// What can be computed once is computed here and packed into the page: the
// triangles of every polygon and which of their sides are outline, the
// colour of every surface code under both shadings, the marks, the cameras
// of the fixed views, the light and the font. The page's script transforms,
// lights and rasterises.
#pragma once

#include "plg/plg_object.hpp"
#include "plgview/picture.hpp"
#include "plgview/problems.hpp"
#include "plgview/shapes.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace plgview {

struct PageSettings {
    // The view it starts from (`all` starts from iso), the size of the
    // picture in pixels, the shading and whether edges are drawn.
    PictureSettings picture;
    bool marks = true;
    std::size_t max_problems = 100; // listed; the counts count all
};

// The whole page for a file's objects, their shapes with every mark of
// `findings` (the page can hide them), and what was found in each (by the
// objects' order); `file` is the name problems are reported under.
std::string page_of(const std::string &file, const std::vector<plg::Object> &objects,
                    const std::vector<ObjectShape> &shapes, const std::vector<Findings> &findings,
                    const PageSettings &settings);

// Writes the page to `path` under a temporary name beside it and renames it
// into place only when complete. False, with `error` set, on failure.
bool write_page_file(const std::string &page, const std::string &path, std::string &error);

} // namespace plgview
