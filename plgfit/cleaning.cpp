/*
 * Edits an object's lists in place. Each polygon owns a slice of one shared index list, given by
 * first_index and index_count, so moving indices means correcting first_index, and renumbering
 * vertices means rewriting the whole index list. Dropping polygons can leave vertices that nothing
 * names, so drop_unused_vertices belongs after drop_degenerate_polygons.
 */
#include "plgfit/cleaning.hpp"

#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <cstdint>

namespace plgfit {

namespace {

// Fewer than three distinct places among the polygon's vertices: the
// renderer cannot draw it.
bool is_degenerate(const plg::Object &object, const plg::Polygon &polygon) {
    const std::span<const std::int64_t> indices = object.indices_of(polygon);
    return !plg::has_three_places(indices.size(), [&](std::size_t i) -> const plg::Vertex & {
        return object.vertices[static_cast<std::size_t>(indices[i])];
    });
}

} // namespace

void add_polygon(plg::Object &object, std::uint16_t code, std::span<const std::int64_t> indices) {
    plg::Polygon polygon;
    polygon.code = code;
    polygon.announced_count = static_cast<int>(indices.size());
    // Taken before the insert, while the list's size is still where the new slice will begin.
    // `indices` must not view this same list, which may move as it grows.
    polygon.first_index = object.indices.size();
    polygon.index_count = indices.size();
    object.indices.insert(object.indices.end(), indices.begin(), indices.end());
    object.polygons.push_back(polygon);
}

std::size_t drop_degenerate_polygons(plg::Object &object) {
    // The polygons kept move forward over those dropped, within the same lists.
    std::size_t kept = 0, written = 0;
    // A copy, because first_index is still needed as the source while the entry moves. The slices
    // must lie in polygon order, so that writing never overtakes indices still to be read. With
    // slices of 3, 4 and 3 indices and the second dropped, the third moves from position 7 to 3.
    for (plg::Polygon polygon : object.polygons) {
        if (is_degenerate(object, polygon))
            continue;
        const auto from = object.indices.begin() + static_cast<std::ptrdiff_t>(polygon.first_index);
        std::copy(from, from + static_cast<std::ptrdiff_t>(polygon.index_count),
                  object.indices.begin() + static_cast<std::ptrdiff_t>(written));
        polygon.first_index = written;
        written += polygon.index_count;
        object.polygons[kept++] = polygon;
    }
    const std::size_t dropped = object.polygons.size() - kept;
    object.polygons.resize(kept);
    object.indices.resize(written);
    return dropped;
}

std::size_t reverse_polygons(plg::Object &object, const std::vector<bool> &reversed) {
    std::size_t count = 0;
    for (std::size_t p = 0; p < object.polygons.size(); ++p) {
        // `reversed` needs an entry for every polygon; the position is not checked.
        if (!reversed[p])
            continue;
        const plg::Polygon &polygon = object.polygons[p];
        const auto first =
            object.indices.begin() + static_cast<std::ptrdiff_t>(polygon.first_index);
        std::reverse(first, first + static_cast<std::ptrdiff_t>(polygon.index_count));
        ++count;
    }
    return count;
}

void drop_unused_vertices(plg::Object &object) {
    constexpr std::int64_t unused = -1;
    // Holds -1 for a vertex no polygon names, 0 for one that is named, and later its new number.
    // With four vertices and the indices 0 2 3, vertex 1 goes and the indices become 0 1 2. Each
    // index is used as a position unchecked, so it must name a vertex.
    std::vector<std::int64_t> number(object.vertices.size(), unused);
    for (std::int64_t index : object.indices)
        number[static_cast<std::size_t>(index)] = 0;
    std::size_t kept = 0;
    for (std::size_t v = 0; v < object.vertices.size(); ++v) {
        if (number[v] == unused)
            continue;
        number[v] = static_cast<std::int64_t>(kept);
        object.vertices[kept++] = object.vertices[v];
    }
    object.vertices.resize(kept);
    for (std::int64_t &index : object.indices)
        index = number[static_cast<std::size_t>(index)];
}

} // namespace plgfit
