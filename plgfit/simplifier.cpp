/*
 * Runs meshoptimizer on lists of triangles and returns the result in the object's vertex numbers,
 * with the error relative to the whole object. The constructor prepares float positions and a
 * scale for later calls. simplify copies out the vertices its triangles name and renumbers them,
 * while simplify_whole passes the shared positions straight on; both end in run. simplify uses
 * local_ as scratch space and restores it, so one Simplifier must not run two simplify calls at
 * once.
 */
#include "plgfit/simplifier.hpp"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plgfit {

namespace {

constexpr std::size_t stride = 3 * sizeof(float);

// A relative error bound for the simplifier, which works in single precision.
float bound_for_simplifier(double bound) {
    constexpr double largest = std::numeric_limits<float>::max();
    // The negated comparison sends infinity, NaN and finite values beyond float's range to the
    // largest float; casting such a finite value would be undefined.
    return !(bound < largest) ? std::numeric_limits<float>::max() : static_cast<float>(bound);
}

} // namespace

Simplifier::Simplifier(const plg::Object &object) : local_(object.vertices.size(), none) {
    std::int64_t low[3] = {0, 0, 0};
    if (!object.vertices.empty())
        for (int axis = 0; axis < 3; ++axis)
            low[axis] = std::numeric_limits<std::int64_t>::max();
    for (const plg::Vertex &v : object.vertices) {
        low[0] = std::min<std::int64_t>(low[0], v.x);
        low[1] = std::min<std::int64_t>(low[1], v.y);
        low[2] = std::min<std::int64_t>(low[2], v.z);
    }
    positions_.reserve(3 * object.vertices.size());
    for (const plg::Vertex &v : object.vertices) {
        // The subtraction comes before the rounding: 1000000001 less 1000000000 gives 1, while as
        // floats both would be 1000000000.
        positions_.push_back(static_cast<float>(v.x - low[0]));
        positions_.push_back(static_cast<float>(v.y - low[1]));
        positions_.push_back(static_cast<float>(v.z - low[2]));
    }
    scale_ = meshopt_simplifyScale(positions_.data(), object.vertices.size(), stride);
}

Simplifier::Result Simplifier::simplify(std::span<const std::uint32_t> corners, std::size_t target,
                                        double error_bound, bool lock_border) {
    if (3 * target >= corners.size())
        return Result{{corners.begin(), corners.end()}, 0};
    // The triangles' own vertices, numbered in the order they are met.
    std::vector<std::uint32_t> local_corners(corners.size());
    std::vector<std::uint32_t> object_vertex;
    std::vector<float> positions;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // A reference, so that the number given at the first meeting is found by later corners:
        // corners 7, 9, 7 become 0, 1, 0, and object_vertex holds 7, 9.
        std::uint32_t &local = local_[corners[i]];
        if (local == none) {
            local = static_cast<std::uint32_t>(object_vertex.size());
            object_vertex.push_back(corners[i]);
            const float *at = &positions_[3 * std::size_t{corners[i]}];
            positions.insert(positions.end(), at, at + 3);
        }
        local_corners[i] = local;
    }
    // A number left behind would be mistaken for a current one in the next call. Resetting just
    // the vertices met avoids a pass over the whole object.
    for (std::uint32_t v : object_vertex)
        local_[v] = none;
    Result result = run(local_corners, positions, target, error_bound, lock_border);
    for (std::uint32_t &corner : result.corners)
        corner = object_vertex[corner];
    return result;
}

Simplifier::Result Simplifier::simplify_whole(std::span<const std::uint32_t> corners,
                                              std::size_t target, double error_bound,
                                              bool lock_border) {
    if (3 * target >= corners.size())
        return Result{{corners.begin(), corners.end()}, 0};
    return run(corners, positions_, target, error_bound, lock_border);
}

Simplifier::Result Simplifier::run(std::span<const std::uint32_t> corners,
                                   std::span<const float> positions, std::size_t target,
                                   double error_bound, bool lock_border) const {
    const std::size_t vertices = positions.size() / 3;
    // The simplifier measures errors against the size of the vertices it is
    // given: the bound and the result are scaled to and from the object's.
    const double own_scale = meshopt_simplifyScale(positions.data(), vertices, stride);
    // With an object scale of 100 and a part scale of 20 this is 5: a bound of 0.01 becomes 0.05
    // for the part, and a measured 0.05 goes back as 0.01. A part without extent takes 1, which
    // avoids a division by zero.
    const double to_own = own_scale > 0 ? scale_ / own_scale : 1.0;
    const float bound = bound_for_simplifier(error_bound * to_own);
    const unsigned options = lock_border ? unsigned{meshopt_SimplifyLockBorder} : 0u;
    Result result;
    result.corners.resize(corners.size());
    // Zero stands for both "not tried yet" and "nothing left". With 60 corners and a target of 0,
    // the loop aims for 0, 4, 8 and 16 triangles at most, then gives up and the input is returned.
    std::size_t count = 0;
    float own_error = 0;
    // The simplifier collapses many edges at a time and can overshoot a small
    // target down to nothing: a closed surface then vanishes. A larger target
    // keeps something of it.
    for (std::size_t aim = target; count == 0 && 3 * aim < corners.size();
         aim = std::max<std::size_t>(4, 2 * aim))
        count = meshopt_simplify(result.corners.data(), corners.data(), corners.size(),
                                 positions.data(), vertices, stride, 3 * aim, bound, options,
                                 &own_error);
    if (count == 0)
        return Result{{corners.begin(), corners.end()}, 0};
    result.corners.resize(count);
    result.error = own_error / to_own;
    return result;
}

} // namespace plgfit
