// PLG objects as read from a file, with the line each part came from, so that
// whatever is found wrong with them can be reported where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plg {

struct Vertex {
    std::int32_t x = 0, y = 0, z = 0;
    friend bool operator==(const Vertex &, const Vertex &) = default;
};

struct Polygon {
    std::uint16_t code = 0;
    // The vertex count the line gives, which may differ from the indices it holds.
    int announced_count = 0;
    std::int64_t line = 0;
    // Where the polygon's indices start in its object's index list, and how
    // many are kept there: those its line holds, up to the count it gives.
    std::size_t first_index = 0;
    std::size_t index_count = 0;
    // The indices its line holds, those beyond its count included.
    std::size_t line_index_count = 0;
};

struct Object {
    std::string name;
    std::int64_t header_line = 0;
    // The counts of the header line, and how many vertex and polygon lines
    // followed it. The lists below hold what the lines held, up to the
    // counts announced: lines beyond them are not part of the object.
    int announced_vertices = 0;
    int announced_polygons = 0;
    std::int64_t vertex_line_count = 0;
    std::int64_t polygon_line_count = 0;
    std::vector<Vertex> vertices;
    std::vector<std::int64_t> vertex_lines;
    std::vector<Polygon> polygons;
    // The indices of all polygons, one after another, as written: an index
    // may name no vertex.
    std::vector<std::int64_t> indices;

    std::span<const std::int64_t> indices_of(const Polygon &polygon) const {
        return std::span<const std::int64_t>(indices).subspan(polygon.first_index,
                                                              polygon.index_count);
    }
};

} // namespace plg
