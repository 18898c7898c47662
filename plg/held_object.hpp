// An object whose lines would pass what one PLG object counts is held whole
// and, once its last line is in, written as several PLG objects, its parts,
// named NAME_1, NAME_2, ... Each part takes the next polygons, in input order,
// while it holds at most 32,767 polygon lines and 32,767 vertices; a polygon
// and its twin stay in one part. A part's vertices are those its polygons
// name, in their original order, numbered from 0; vertices that no polygon
// names are left out. Surface codes are those of the whole object.
#pragma once

#include "plg/object_lines.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plg {

// What a split made of an object, for the tool's warning.
struct ObjectSplit {
    ObjectCounts counts; // of the whole object
    int parts = 0;
    std::int64_t dropped_vertices = 0; // named by no polygon

    // "object fran: 26460 vertices and 52260 polygons are more than one PLG
    // object holds (32767 of each); written as 2 objects, fran_1 and fran_2"
    std::string message(std::string_view name) const;
};

class HeldObject {
  public:
    // Room for the points of `vertices` vertices is taken at once: the tools
    // bound the count, as their indices can name 65,535 vertices at most.
    // Each part holds at most `part_limit` vertices and polygon lines: what a
    // PLG header counts, but for tests.
    explicit HeldObject(std::int64_t vertices, int part_limit = max_count);

    void add_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
        points_.push_back({x, y, z});
    }
    // The indices name vertices added before: the tools check them.
    void add_polygon(std::uint16_t code, int vertex_count, std::span<const VertexIndex> indices,
                     IndexOrder order);
    void add_polygon_and_twin(std::uint16_t code, std::span<const VertexIndex> indices,
                              IndexOrder order, std::uint16_t twin_code);

    // Writes the parts, at least one; `counts` are those of the whole object.
    ObjectSplit write_parts(TextWriter &out, CodeForm form, std::string_view name,
                            ObjectCounts counts) const;

  private:
    struct Polygon {
        std::uint16_t code;
        std::uint16_t twin_code;
        bool twin;
        IndexOrder order;
        int vertex_count; // as written on its line
        std::size_t first;
        std::size_t size;
        int lines() const { return twin ? 2 : 1; }
    };
    std::span<const VertexIndex> indices_of(const Polygon &p) const {
        return std::span(indices_).subspan(p.first, p.size);
    }
    // The polygons from `first` on that the next part takes, at least one;
    // the vertices they name go to `vertices` in the order first named.
    std::size_t take_part(std::size_t first, int part, std::vector<int> &part_of,
                          std::vector<VertexIndex> &vertices, std::int64_t &lines) const;

    int part_limit_;
    std::vector<std::array<std::int32_t, 3>> points_;
    std::vector<Polygon> polygons_;
    std::vector<VertexIndex> indices_;
};

} // namespace plg
