// The faults that show an object as read to be cut short or damaged: lines
// that do not match its header's counts, a polygon whose vertex count does
// not match its indices, an index that names no vertex. plgview reports them
// among its problems; plgfit refuses an object that has one. Each is said
// the same way in both: polygons and vertices numbered from 0, as indices
// number them.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace plg {

// "the header announces 8 vertices; 7 vertex lines follow", on the header's line.
std::optional<std::string> vertex_count_fault(const Object &object);
// "the header announces 6 polygons; 5 polygon lines follow", on the header's line.
std::optional<std::string> polygon_count_fault(const Object &object);
// "polygon 3 announces 4 vertices; its line holds 3 indices", on the polygon's line.
std::optional<std::string> index_count_fault(const Object &object, std::size_t polygon);
// True when `index` names one of the object's vertices.
inline bool names_a_vertex_of(const Object &object, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < object.vertices.size();
}
// "polygon 3: index 9 names no vertex (the object has 8 vertices)".
std::string index_fault(const Object &object, std::size_t polygon, std::int64_t index);

} // namespace plg
