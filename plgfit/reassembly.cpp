#include "plgfit/reassembly.hpp"

#include "plgfit/cleaning.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace plgfit {

namespace {

// A triangle as a number, the same for each of its three rotations (but not
// for the reversed triangle). Vertex numbers are below 2^21.
std::uint64_t key_of(const std::uint32_t *corners) {
    const std::size_t first = corners[0] <= corners[1] && corners[0] <= corners[2] ? 0
                              : corners[1] <= corners[2]                           ? 1
                                                                                   : 2;
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 3; ++i)
        key = key << 21 | corners[(first + i) % 3];
    return key;
}

class Reassembler {
  public:
    Reassembler(const plg::Object &object, const Triangulation &filled,
                std::span<const std::uint32_t> group_of_polygon, const KeptTriangles &kept)
        : object_(object), filled_(filled), group_of_polygon_(group_of_polygon), kept_(kept) {
        remaining_.reserve(kept.count());
        for (std::size_t t = 0; t < kept.count(); ++t)
            ++remaining_[key_of(&kept.corners[3 * t])];
    }

    plg::Object assemble() {
        std::vector<bool> whole(object_.polygons.size());
        for (std::size_t p = 0; p < whole.size(); ++p)
            whole[p] = take_triangles_of(p);
        std::vector<std::vector<std::uint32_t>> made = new_triangles_by_group();

        plg::Object out;
        out.name = object_.name;
        out.vertices = object_.vertices;
        std::vector<bool> placed(made.size(), false);
        for (std::size_t p = 0; p < whole.size(); ++p) {
            const plg::Polygon &polygon = object_.polygons[p];
            if (whole[p]) {
                add_polygon(out, polygon.code, object_.indices_of(polygon));
                continue;
            }
            const std::uint32_t group = group_of_polygon_[p];
            if (group < made.size() && !placed[group]) {
                add_triangles(out, made[group]);
                placed[group] = true;
            }
        }
        for (std::size_t group = 0; group < made.size(); ++group)
            if (!placed[group])
                add_triangles(out, made[group]);
        return out;
    }

  private:
    // True, and the polygon's triangles taken from the kept ones, when all of
    // them are there.
    bool take_triangles_of(std::size_t polygon) {
        const std::uint32_t begin = filled_.first[polygon], end = filled_.first[polygon + 1];
        std::uint32_t t = begin;
        for (; t < end; ++t) {
            auto found = remaining_.find(key_of(&filled_.corners[3 * std::size_t{t}]));
            if (found == remaining_.end() || found->second == 0)
                break;
            --found->second;
        }
        if (t == end && begin < end)
            return true;
        for (std::uint32_t back = begin; back < t; ++back)
            ++remaining_[key_of(&filled_.corners[3 * std::size_t{back}])];
        return false;
    }

    // The kept triangles that no whole polygon took, by group, in order.
    std::vector<std::vector<std::uint32_t>> new_triangles_by_group() {
        std::vector<std::vector<std::uint32_t>> made;
        for (std::size_t t = 0; t < kept_.count(); ++t) {
            std::uint32_t &left = remaining_[key_of(&kept_.corners[3 * t])];
            if (left == 0)
                continue;
            --left;
            const std::uint32_t group = kept_.groups[t];
            if (group >= made.size())
                made.resize(std::size_t{group} + 1);
            made[group].push_back(static_cast<std::uint32_t>(t));
        }
        return made;
    }

    void add_triangles(plg::Object &out, const std::vector<std::uint32_t> &triangles) const {
        for (std::uint32_t t : triangles) {
            const std::uint32_t *c = &kept_.corners[3 * std::size_t{t}];
            const std::array<std::int64_t, 3> indices = {c[0], c[1], c[2]};
            add_polygon(out, kept_.codes[t], indices);
        }
    }

    const plg::Object &object_;
    const Triangulation &filled_;
    std::span<const std::uint32_t> group_of_polygon_;
    const KeptTriangles &kept_;
    std::unordered_map<std::uint64_t, std::uint32_t> remaining_;
};

} // namespace

plg::Object reassemble(const plg::Object &object, const Triangulation &filled,
                       std::span<const std::uint32_t> group_of_polygon, const KeptTriangles &kept) {
    return Reassembler(object, filled, group_of_polygon, kept).assemble();
}

} // namespace plgfit
