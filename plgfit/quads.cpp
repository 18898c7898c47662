/*
 * Pairs up triangles greedily to form quads. The constructor files each triangle under its
 * directed edges. join() then goes through the triangles in order and lets each one still free
 * look across its three edges for the free neighbour that gives the flattest valid quad. partner_
 * records who is taken, so no triangle ends up in two faces, and a triangle without a partner
 * comes out as it was.
 */
#include "plgfit/quads.hpp"

#include "plg/polygon_geometry.hpp"

#include <limits>
#include <optional>
#include <unordered_map>

namespace plgfit {

namespace {

constexpr std::uint32_t none = ~std::uint32_t{0};

// The start goes in the high half, so an edge and its reverse get different keys: 1 to 2 gives
// 0x100000002, 2 to 1 gives 0x200000001.
std::uint64_t edge_key(std::uint32_t from, std::uint32_t to) {
    return std::uint64_t{from} << 32 | to;
}

class QuadJoiner {
  public:
    QuadJoiner(const std::vector<plg::Vertex> &vertices, std::span<const std::uint32_t> corners,
               std::span<const std::uint16_t> codes)
        : vertices_(vertices), corners_(corners), codes_(codes), partner_(codes.size(), none),
          quad_(codes.size()) {
        triangle_of_edge_.reserve(corners.size());
        // try_emplace keeps the first triangle when several run along the same directed edge; the
        // later ones are not found through that edge.
        for (std::uint32_t t = 0; t < codes.size(); ++t)
            for (std::size_t k = 0; k < 3; ++k)
                triangle_of_edge_.try_emplace(edge_key(corner(t, k), corner(t, k + 1)), t);
    }

    std::vector<Face> join() {
        for (std::uint32_t t = 0; t < codes_.size(); ++t)
            if (partner_[t] == none)
                pair(t);
        std::vector<Face> faces;
        faces.reserve(codes_.size());
        for (std::uint32_t t = 0; t < codes_.size(); ++t) {
            if (partner_[t] == none)
                faces.push_back({codes_[t], {corner(t, 0), corner(t, 1), corner(t, 2), 0}, 3});
            else if (t < partner_[t])
                faces.push_back({codes_[t], quad_[t], 4});
        }
        return faces;
    }

  private:
    std::uint32_t corner(std::uint32_t t, std::size_t k) const {
        // The remainder wraps k, so that k + 1 and k + 2 are valid for the last corner too.
        return corners_[3 * std::size_t{t} + k % 3];
    }

    // Joins a triangle with the neighbour that makes the flattest quad.
    void pair(std::uint32_t t) {
        double flattest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t u = corner(t, k), v = corner(t, k + 1), x = corner(t, k + 2);
            // A neighbour wound the same way runs along the shared edge backwards, hence v before
            // u.
            const auto found = triangle_of_edge_.find(edge_key(v, u));
            if (found == triangle_of_edge_.end())
                continue;
            const std::uint32_t s = found->second;
            if (s == t || partner_[s] != none || codes_[s] != codes_[t])
                continue;
            const std::uint32_t y = third_corner(s, u, v);
            // The shared edge u to v gives way to the detour u, y, v, which keeps the winding:
            // triangle 1 2 3 with neighbour 2 1 4 makes 3 1 4 2.
            const std::array<std::uint32_t, 4> quad = {x, u, y, v};
            const std::optional<double> flatness = quad_flatness(quad);
            if (flatness && *flatness < flattest) {
                flattest = *flatness;
                partner_[t] = s;
                quad_[t] = quad;
            }
        }
        // The partner is marked only after all three edges are tried, so a candidate that a
        // flatter one replaced stays free.
        if (partner_[t] != none)
            partner_[partner_[t]] = t;
    }

    std::uint32_t third_corner(std::uint32_t t, std::uint32_t u, std::uint32_t v) const {
        for (std::size_t k = 0; k < 3; ++k)
            if (corner(t, k) != u && corner(t, k) != v)
                return corner(t, k);
        // Reached when the triangle has no corner besides u and v; the quad then repeats u and
        // fails the test for four distinct places.
        return u;
    }

    // How far the quad is from flat, when it is a flat convex quad of four
    // distinct places.
    std::optional<double> quad_flatness(const std::array<std::uint32_t, 4> &quad) const {
        std::array<plg::Corner, 4> outline;
        for (std::size_t i = 0; i < 4; ++i)
            outline[i] = {vertices_[quad[i]], quad[i]};
        if (plg::distinct_places(outline) < 4)
            return std::nullopt;
        const plg::WideVector normal = plg::newell_normal(outline);
        // Without a normal there is no plane to measure the distance from.
        if (normal.is_zero())
            return std::nullopt;
        const plg::Flatness flatness = plg::flatness_of(outline, normal);
        if (flatness.distance > plg::flatness_tolerance(outline) ||
            !plg::is_convex(plg::projected(outline, plg::dominant_axis(normal)), 0.0))
            return std::nullopt;
        return flatness.distance;
    }

    const std::vector<plg::Vertex> &vertices_;
    std::span<const std::uint32_t> corners_;
    std::span<const std::uint16_t> codes_;
    std::unordered_map<std::uint64_t, std::uint32_t> triangle_of_edge_;
    std::vector<std::uint32_t> partner_;
    std::vector<std::array<std::uint32_t, 4>> quad_; // of the first triangle of a pair
};

} // namespace

std::vector<Face> joined_into_quads(const std::vector<plg::Vertex> &vertices,
                                    std::span<const std::uint32_t> corners,
                                    std::span<const std::uint16_t> codes) {
    return QuadJoiner(vertices, corners, codes).join();
}

} // namespace plgfit
