// meshoptimizer's simplifier on some of an object's triangles, with its
// errors measured against the size of the whole object.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plgfit {

class Simplifier {
  public:
    explicit Simplifier(const plg::Object &object);

    struct Result {
        std::vector<std::uint32_t> corners; // three vertex numbers of the object a triangle
        double error = 0;                   // relative to the object's size
    };

    // Triangles (three vertex numbers of the object each) simplified towards
    // `target` triangles for as long as the deviation stays within
    // `error_bound` (relative to the object's size; infinity: no bound). With
    // `lock_border` no vertex on an edge of a single triangle moves. Only the
    // vertices the triangles name take part, so the work follows their number.
    Result simplify(std::span<const std::uint32_t> corners, std::size_t target, double error_bound,
                    bool lock_border);
    // The same for triangles that make up the whole object, with no
    // renumbering of their vertices.
    Result simplify_whole(std::span<const std::uint32_t> corners, std::size_t target,
                          double error_bound, bool lock_border);

  private:
    // The simplifier on triangles numbering `positions` (three a vertex).
    Result run(std::span<const std::uint32_t> corners, std::span<const float> positions,
               std::size_t target, double error_bound, bool lock_border) const;

    // x, y and z of each vertex, from the low corner of the bounding box, so
    // that large coordinates keep their differences in single precision.
    std::vector<float> positions_;
    double scale_ = 0; // the simplifier's measure of the object's size
    // For each vertex of the object, its number among the triangles given;
    // `none` between calls.
    std::vector<std::uint32_t> local_;
    static constexpr std::uint32_t none = ~std::uint32_t{0};
};

} // namespace plgfit
