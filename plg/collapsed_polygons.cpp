#include "plg/collapsed_polygons.hpp"

#include <algorithm>

namespace plg {

namespace {

// Up to three different values seen; the rest does not matter here.
template <class T> struct FirstThree {
    std::array<T, 3> seen{};
    int count = 0;
    void add(const T &value) {
        if (count < 3 &&
            std::find(seen.begin(), seen.begin() + count, value) == seen.begin() + count)
            seen[count++] = value;
    }
};

} // namespace

void CollapsedPolygons::add_polygon(std::span<const std::int16_t> indices) {
    ++polygons_;
    FirstThree<std::int16_t> vertices;
    FirstThree<Point> points;
    for (std::int16_t index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= points_.size())
            continue;
        vertices.add(index);
        points.add(points_[static_cast<std::size_t>(index)]);
        if (points.count == 3)
            return;
    }
    if (vertices.count == 3)
        ++collapsed_;
}

std::string CollapsedPolygons::message() const {
    return std::to_string(collapsed_) + " of " + std::to_string(polygons_) +
           " polygons collapse to fewer than three distinct points at this scale; a larger "
           "scale keeps them";
}

void warn_of_collapsed_polygons(const CollapsedPolygons &shape, const char *tool, TextWriter &err) {
    if (shape.collapsed() > 0)
        err << tool << ": warning: " << shape.message() << '\n';
}

} // namespace plg
