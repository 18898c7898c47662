// What is wrong with an object, each problem on the line where it stands.
#pragma once

#include "plg/plg_object.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace plgview {

struct Problem {
    std::int64_t line = 0;
    std::string text;
};

// The problems of one object, in the order of their lines: counts that do
// not match the lines, indices that name no vertex, polygons with fewer than
// three distinct vertices or no area, polygons that are not flat or (with
// more than three corners) not convex, vertices that no polygon uses, and
// vertices at the same place as an earlier one. Polygons and vertices are
// numbered from 0, as the indices number them.
std::vector<Problem> find_problems(const plg::Object &object);

} // namespace plgview
