// What a PLG object counts, and its vertex and polygon lines, formed in place
// in the writer's buffer. Only the object writer and the parts of a split
// object write them.
#pragma once

#include "plg/surface_code.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <span>

namespace plg {

// Counts are signed 16-bit numbers: an object holds at most this many vertices
// and polygon lines, and a polygon this many vertices.
constexpr int max_count = 32767;

// What an object's header counts: its vertices and its polygon lines, where
// a polygon written with its twin counts twice.
struct ObjectCounts {
    std::int64_t vertices = 0;
    std::int64_t polygon_lines = 0;

    static ObjectCounts of(std::int64_t vertices, std::int64_t polygons, bool twins) {
        return {vertices, twins ? 2 * polygons : polygons};
    }
    // True when a PLG header can hold both.
    bool fit() const {
        return vertices >= 0 && vertices <= max_count && polygon_lines >= 0 &&
               polygon_lines <= max_count;
    }
    bool operator==(const ObjectCounts &) const = default;
};

// A vertex number of an object, counted from 0. Source formats name vertices
// in 16-bit fields read unsigned, so a source index reaches 65,535; a written
// one never passes 32,766.
using VertexIndex = std::int32_t;

enum class IndexOrder { as_listed, reversed };

inline IndexOrder opposite(IndexOrder order) {
    return order == IndexOrder::as_listed ? IndexOrder::reversed : IndexOrder::as_listed;
}

void write_vertex_line(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z);

// The code, the vertex count, then the indices in the given order.
void write_polygon_line(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                        std::span<const VertexIndex> indices, IndexOrder order);

} // namespace plg
