/*
 * Matches a reduction's triangles against those of the input polygons by counting them. Every kept
 * triangle is first entered in a table; each polygon then tries to draw all of its own from it,
 * and what is left becomes new faces. Both steps use up the same counts, so all polygons must have
 * had their turn before the leftovers are gathered. Only then is the output written, in polygon
 * order.
 */
#include "plgfit/reassembly.hpp"

#include "plgfit/cleaning.hpp"
#include "plgfit/quads.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace plgfit {

namespace {

// A triangle as a number, the same for each of its three rotations (but not
// for the reversed triangle). Vertex numbers are below 2^21.
std::uint64_t key_of(const std::uint32_t *corners) {
    // Starting at the smallest corner makes rotations agree while keeping the direction: 5 9 2 and
    // 2 5 9 both become 2 5 9, but 9 5 2 becomes 2 9 5.
    const std::size_t first = corners[0] <= corners[1] && corners[0] <= corners[2] ? 0
                              : corners[1] <= corners[2]                           ? 1
                                                                                   : 2;
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 3; ++i)
        key = key << 21 | corners[(first + i) % 3];
    return key;
}

// How many of each kept triangle are left, in an open-addressing table sized
// for the kept triangles alone, which are few beside the input's.
class TriangleCounts {
  public:
    explicit TriangleCounts(std::size_t triangles) {
        // The size stays a power of two, which the masking in find() needs, and at least twice the
        // number of triangles, so probing always meets an empty slot. For 20 triangles it goes
        // from 16 through 32 to 64.
        std::size_t size = 16;
        while (size < 2 * triangles)
            size *= 2;
        slots_.resize(size);
    }
    // Only kept triangles are added, so the table never fills.
    void add(std::uint64_t key) {
        Slot &slot = find(key);
        slot.key = key;
        ++slot.count;
    }
    // False when none of the triangle is left.
    bool take(std::uint64_t key) {
        Slot &slot = find(key);
        // An unknown key lands on an empty slot, whose count is zero, so it is refused just like a
        // triangle used up.
        if (slot.count == 0)
            return false;
        // The key stays even when the count drops to zero; clearing it would cut the probe path to
        // keys stored beyond this slot.
        --slot.count;
        return true;
    }
    // Gives back a triangle taken.
    void give_back(std::uint64_t key) { ++find(key).count; }

  private:
    struct Slot {
        std::uint64_t key = empty;
        std::uint32_t count = 0;
    };
    // No triangle has this key: three numbers of 21 bits fill 63 bits and leave the top one clear.
    static constexpr std::uint64_t empty = ~std::uint64_t{0};
    Slot &find(std::uint64_t key) {
        // The lowest bits of the product depend on the last corner alone; the shift brings down
        // bits that the middle corner affects too.
        std::size_t at =
            static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 24) & (slots_.size() - 1);
        while (slots_[at].key != empty && slots_[at].key != key)
            at = (at + 1) & (slots_.size() - 1);
        return slots_[at];
    }
    std::vector<Slot> slots_;
};

class Reassembler {
  public:
    Reassembler(const plg::Object &object, const Triangulation &filled,
                std::span<const std::uint32_t> group_of_polygon, const KeptTriangles &kept,
                bool join_quads)
        : object_(object), filled_(filled), group_of_polygon_(group_of_polygon), kept_(kept),
          join_quads_(join_quads), remaining_(kept.count()),
          kept_vertex_(object.vertices.size(), false) {
        for (std::size_t t = 0; t < kept.count(); ++t)
            remaining_.add(key_of(&kept.corners[3 * t]));
        for (std::uint32_t v : kept.corners)
            kept_vertex_[v] = true;
    }

    plg::Object assemble() {
        // Where polygons share an identical triangle that was kept only once, the earliest polygon
        // able to complete itself gets it.
        std::vector<bool> whole(object_.polygons.size());
        for (std::size_t p = 0; p < whole.size(); ++p)
            whole[p] = take_triangles_of(p);
        std::vector<std::vector<std::uint32_t>> made = new_triangles_by_group();

        plg::Object out;
        out.name = object_.name;
        // All vertices are copied so that the vertex numbers in `kept` and in the polygons stay
        // valid; unused ones are left for the caller to drop.
        out.vertices = object_.vertices;
        std::vector<bool> placed(made.size(), false);
        for (std::size_t p = 0; p < whole.size(); ++p) {
            const plg::Polygon &polygon = object_.polygons[p];
            if (whole[p]) {
                add_polygon(out, polygon.code, object_.indices_of(polygon));
                continue;
            }
            const std::uint32_t group = group_of_polygon_[p];
            // Only the first lost polygon of a group is replaced by the group's new faces; later
            // ones just disappear. A group beyond the end of `made` has no new triangles.
            if (group < made.size() && !placed[group]) {
                add_triangles(out, made[group]);
                placed[group] = true;
            }
        }
        // A group may have new triangles although none of its polygons was lost; they go at the
        // end rather than going missing.
        for (std::size_t group = 0; group < made.size(); ++group)
            if (!placed[group])
                add_triangles(out, made[group]);
        return out;
    }

  private:
    // True, and the polygon's triangles taken from the kept ones, when all of
    // them are there. A triangle with a vertex that no kept triangle names
    // cannot be there, which settles most polygons at once.
    bool take_triangles_of(std::size_t polygon) {
        const std::uint32_t begin = filled_.first[polygon], end = filled_.first[polygon + 1];
        for (std::size_t i = 3 * std::size_t{begin}; i < 3 * std::size_t{end}; ++i)
            if (!kept_vertex_[filled_.corners[i]])
                return false;
        std::uint32_t t = begin;
        // Taking one at a time makes a polygon that holds the same triangle twice need two kept
        // copies.
        while (t < end && remaining_.take(key_of(&filled_.corners[3 * std::size_t{t}])))
            ++t;
        // A polygon without triangles does not count as whole and so is left out.
        if (t == end && begin < end)
            return true;
        // A failed attempt must leave the counts as they were, or later polygons and the leftovers
        // would miss triangles. If the third of three is absent, the first two go back.
        for (std::uint32_t back = begin; back < t; ++back)
            remaining_.give_back(key_of(&filled_.corners[3 * std::size_t{back}]));
        return false;
    }

    // The kept triangles that no whole polygon took, by group, in order.
    std::vector<std::vector<std::uint32_t>> new_triangles_by_group() {
        std::vector<std::vector<std::uint32_t>> made;
        for (std::size_t t = 0; t < kept_.count(); ++t) {
            if (!remaining_.take(key_of(&kept_.corners[3 * t])))
                continue;
            const std::uint32_t group = kept_.groups[t];
            // Group numbers index this list directly, so they should be small and dense: a single
            // triangle in group 1000 makes 1001 lists.
            if (group >= made.size())
                made.resize(std::size_t{group} + 1);
            made[group].push_back(static_cast<std::uint32_t>(t));
        }
        return made;
    }

    // Works on one group at a time, so triangles of different groups are never joined into a quad.
    void add_triangles(plg::Object &out, const std::vector<std::uint32_t> &triangles) const {
        std::vector<std::uint32_t> corners;
        std::vector<std::uint16_t> codes;
        corners.reserve(3 * triangles.size());
        codes.reserve(triangles.size());
        for (std::uint32_t t : triangles) {
            const auto first = kept_.corners.begin() + 3 * std::ptrdiff_t{t};
            corners.insert(corners.end(), first, first + 3);
            codes.push_back(kept_.codes[t]);
        }
        std::vector<Face> faces;
        if (join_quads_)
            faces = joined_into_quads(object_.vertices, corners, codes);
        else
            for (std::size_t t = 0; t < codes.size(); ++t)
                faces.push_back(
                    {codes[t], {corners[3 * t], corners[3 * t + 1], corners[3 * t + 2], 0}, 3});
        for (const Face &face : faces) {
            std::array<std::int64_t, 4> indices{};
            // Only `count` corners are copied and passed on; the fourth corner of a triangle is
            // mere filler.
            std::copy_n(face.corners.begin(), face.count, indices.begin());
            add_polygon(out, face.code, std::span(indices).first(face.count));
        }
    }

    const plg::Object &object_;
    const Triangulation &filled_;
    std::span<const std::uint32_t> group_of_polygon_;
    const KeptTriangles &kept_;
    bool join_quads_;
    TriangleCounts remaining_;
    std::vector<bool> kept_vertex_;
};

} // namespace

plg::Object reassemble(const plg::Object &object, const Triangulation &filled,
                       std::span<const std::uint32_t> group_of_polygon, const KeptTriangles &kept,
                       bool join_quads) {
    // The Reassembler refers to the arguments without copying them, so it must not outlive this
    // call.
    return Reassembler(object, filled, group_of_polygon, kept, join_quads).assemble();
}

} // namespace plgfit
