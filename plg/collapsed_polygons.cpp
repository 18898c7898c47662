#include "plg/collapsed_polygons.hpp"

namespace plg {

// A polygon collapses when its indices name three different vertices but
// its points are fewer than three. Most polygons show three different points
// within their first indices, so the look ends there.
void CollapsedPolygons::add_polygon(std::span<const VertexIndex> indices, int lines) {
    polygons_ += lines;
    const Point *first = nullptr, *second = nullptr;
    VertexIndex first_index = -1, second_index = -1;
    bool three_vertices = false;
    for (VertexIndex index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= points_.size())
            continue;
        if (!three_vertices && index != first_index && index != second_index) {
            if (first_index < 0)
                first_index = index;
            else if (second_index < 0)
                second_index = index;
            else
                three_vertices = true;
        }
        const Point &point = points_[static_cast<std::size_t>(index)];
        if (first == nullptr)
            first = &point;
        else if (point == *first)
            continue;
        else if (second == nullptr)
            second = &point;
        else if (point != *second)
            return; // three distinct points
    }
    if (three_vertices)
        collapsed_ += lines;
}

std::string CollapsedPolygons::message() const {
    return std::to_string(collapsed_) + " of " + std::to_string(polygons_) +
           " polygons collapse to fewer than three distinct points at this scale; a larger "
           "scale keeps them";
}

} // namespace plg
