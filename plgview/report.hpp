// The report on a file's objects, written as text.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/text_output.hpp"
#include "plgview/problems.hpp"

#include <string_view>

namespace plgview {

// What an object holds: its name and header line, its vertex and polygon
// counts, its polygon sizes, its bounding box and the surface codes of its
// polygons grouped by shading type.
void write_object_summary(plg::TextWriter &out, const plg::Object &object);

// "FILE:LINE: problem", the form editors jump to.
void write_problem(plg::TextWriter &out, std::string_view file, const Problem &problem);

} // namespace plgview
