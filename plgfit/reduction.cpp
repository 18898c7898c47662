#include "plgfit/reduction.hpp"

#include "plgfit/reassembly.hpp"
#include "plgfit/simplifier.hpp"
#include "plgfit/triangulation.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace plgfit {

namespace {

// Rounds of simplifying again, towards smaller shares, the codes that met
// theirs while the locked borders of others kept those above; and rounds of
// raising the triangle target while whole polygons and quads leave some of
// the budget unused.
constexpr int sharing_rounds = 3;
constexpr int filling_rounds = 5;
// A budget filled this closely (its fiftieth part) is filled.
constexpr std::size_t filled_closely_enough = 50;

// The polygons of each surface code, the codes in the order they first appear.
class Regions {
  public:
    Regions(const plg::Object &object, const Triangulation &filled) : filled_(filled) {
        std::unordered_map<std::uint16_t, std::uint32_t> region_of_code;
        of_polygon_.reserve(object.polygons.size());
        for (std::size_t p = 0; p < object.polygons.size(); ++p) {
            const std::uint16_t code = object.polygons[p].code;
            const auto [at, added] =
                region_of_code.try_emplace(code, static_cast<std::uint32_t>(codes_.size()));
            if (added) {
                codes_.push_back(code);
                polygons_.emplace_back();
                triangles_.push_back(0);
            }
            of_polygon_.push_back(at->second);
            polygons_[at->second].push_back(static_cast<std::uint32_t>(p));
            triangles_[at->second] += filled.first[p + 1] - filled.first[p];
        }
    }

    std::size_t count() const { return codes_.size(); }
    std::uint16_t code(std::size_t region) const { return codes_[region]; }
    std::size_t triangles(std::size_t region) const { return triangles_[region]; }
    std::span<const std::uint32_t> of_polygon() const { return of_polygon_; }

    // The corners of a region's triangles; `buffer` holds them when needed.
    std::span<const std::uint32_t> corners(std::size_t region,
                                           std::vector<std::uint32_t> &buffer) const {
        if (count() == 1)
            return filled_.corners;
        buffer.clear();
        for (std::uint32_t p : polygons_[region])
            buffer.insert(buffer.end(), filled_.corners.begin() + 3 * filled_.first[p],
                          filled_.corners.begin() + 3 * filled_.first[p + 1]);
        return buffer;
    }

  private:
    const Triangulation &filled_;
    std::vector<std::uint32_t> of_polygon_;
    std::vector<std::uint16_t> codes_;
    std::vector<std::vector<std::uint32_t>> polygons_;
    std::vector<std::size_t> triangles_;
};

struct Attempt {
    KeptTriangles kept;
    double error = 0;
    bool seams_moved = false;
};

// Each code's triangles simplified on their own with their borders locked,
// towards shares of the target in proportion to their triangles. Where the
// borders of some codes keep them above their share, the others are
// simplified again towards smaller shares, so that the whole comes as close
// to the target as the borders allow.
Attempt within_codes(Simplifier &simplifier, const Regions &regions, std::size_t triangles,
                     std::size_t target, double error_bound) {
    const std::size_t count = regions.count();
    std::vector<std::size_t> share(count);
    std::vector<Simplifier::Result> results(count);
    std::vector<std::uint32_t> buffer;
    auto simplify = [&](std::size_t r) {
        results[r] =
            count == 1
                ? simplifier.simplify_whole(regions.corners(r, buffer), share[r], error_bound, true)
                : simplifier.simplify(regions.corners(r, buffer), share[r], error_bound, true);
    };
    for (std::size_t r = 0; r < count; ++r) {
        share[r] = static_cast<std::size_t>(static_cast<double>(target) *
                                            static_cast<double>(regions.triangles(r)) /
                                            static_cast<double>(triangles));
        simplify(r);
    }
    for (int round = 0; round < sharing_rounds; ++round) {
        std::size_t made = 0, made_by_free = 0;
        for (std::size_t r = 0; r < count; ++r) {
            const std::size_t own = results[r].corners.size() / 3;
            made += own;
            if (own <= share[r])
                made_by_free += own;
        }
        if (made <= target || made_by_free == 0)
            break;
        const double excess = static_cast<double>(made - target);
        const double keep = std::max(0.0, 1.0 - excess / static_cast<double>(made_by_free));
        for (std::size_t r = 0; r < count; ++r) {
            const std::size_t own = results[r].corners.size() / 3;
            if (own > share[r] || own == 0)
                continue;
            share[r] = static_cast<std::size_t>(static_cast<double>(own) * keep);
            simplify(r);
        }
    }
    Attempt attempt;
    for (std::size_t r = 0; r < count; ++r) {
        const std::vector<std::uint32_t> &corners = results[r].corners;
        attempt.kept.corners.insert(attempt.kept.corners.end(), corners.begin(), corners.end());
        attempt.kept.codes.insert(attempt.kept.codes.end(), corners.size() / 3, regions.code(r));
        attempt.kept.groups.insert(attempt.kept.groups.end(), corners.size() / 3,
                                   static_cast<std::uint32_t>(r));
        attempt.error = std::max(attempt.error, results[r].error);
    }
    return attempt;
}

// For each new triangle, the code of the input triangle at one of its
// corners whose middle lies nearest its own: a triangle that came through
// unchanged keeps its own code.
class CodeFinder {
  public:
    CodeFinder(const plg::Object &object, const Triangulation &filled)
        : object_(object), filled_(filled), first_(object.vertices.size() + 1, 0),
          code_(filled.triangles()) {
        for (std::size_t p = 0; p < object.polygons.size(); ++p)
            std::fill(code_.begin() + filled.first[p], code_.begin() + filled.first[p + 1],
                      object.polygons[p].code);
        for (std::uint32_t v : filled.corners)
            ++first_[std::size_t{v} + 1];
        for (std::size_t v = 1; v < first_.size(); ++v)
            first_[v] += first_[v - 1];
        at_vertex_.resize(filled.corners.size());
        std::vector<std::uint32_t> filled_so_far(first_.begin(), first_.end() - 1);
        for (std::size_t i = 0; i < filled.corners.size(); ++i)
            at_vertex_[filled_so_far[filled.corners[i]]++] = static_cast<std::uint32_t>(i / 3);
    }

    std::uint16_t code_of(const std::uint32_t *corners) const {
        const Middle middle = middle_of(corners);
        double nearest = std::numeric_limits<double>::infinity();
        std::uint16_t code = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            for (std::uint32_t i = first_[corners[k]]; i < first_[corners[k] + 1]; ++i) {
                const std::uint32_t t = at_vertex_[i];
                const double distance =
                    squared_distance(middle, middle_of(&filled_.corners[3 * t]));
                if (distance < nearest) {
                    nearest = distance;
                    code = code_[t];
                }
            }
        }
        return code;
    }

  private:
    struct Middle {
        double x, y, z;
    };
    Middle middle_of(const std::uint32_t *corners) const {
        Middle m{0, 0, 0};
        for (std::size_t k = 0; k < 3; ++k) {
            const plg::Vertex &v = object_.vertices[corners[k]];
            m.x += v.x, m.y += v.y, m.z += v.z;
        }
        return m; // three times the middle: only compared
    }
    static double squared_distance(const Middle &a, const Middle &b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }

    const plg::Object &object_;
    const Triangulation &filled_;
    std::vector<std::uint32_t> first_;     // the triangles at vertex v: at_vertex_[first_[v] ..]
    std::vector<std::uint32_t> at_vertex_; // triangle numbers
    std::vector<std::uint16_t> code_;      // of each input triangle
};

// The whole object simplified as one surface: the borders between codes may
// move, and no crack opens since every seam is simplified from both sides.
Attempt across_codes(Simplifier &simplifier, const CodeFinder &codes, const Triangulation &filled,
                     std::size_t target, double error_bound) {
    Simplifier::Result result =
        simplifier.simplify_whole(filled.corners, target, error_bound, false);
    Attempt attempt;
    attempt.error = result.error;
    attempt.seams_moved = true;
    const std::size_t count = result.corners.size() / 3;
    attempt.kept.codes.reserve(count);
    for (std::size_t t = 0; t < count; ++t)
        attempt.kept.codes.push_back(codes.code_of(&result.corners[3 * t]));
    attempt.kept.groups.assign(count, 0);
    attempt.kept.corners = std::move(result.corners);
    return attempt;
}

// A budget met beats one missed; among those met, more polygons are better
// (they keep more of the shape); among those missed, fewer.
bool better(const Reduction &candidate, const std::optional<Reduction> &best, std::size_t budget) {
    if (!best)
        return true;
    const std::size_t made = candidate.object.polygons.size(),
                      before = best->object.polygons.size();
    const bool fits = made <= budget, fitted = before <= budget;
    if (fits != fitted)
        return fits;
    return fits ? made > before : made < before;
}

class Reducer {
  public:
    Reducer(const plg::Object &object, const Budget &budget)
        : object_(object), budget_(budget), filled_(triangulate_polygons(object)),
          regions_(object, filled_), simplifier_(object),
          join_quads_(std::any_of(object.polygons.begin(), object.polygons.end(),
                                  [](const plg::Polygon &p) { return p.index_count > 3; })) {}

    std::optional<Reduction> reduce() {
        const std::size_t triangles = filled_.triangles();
        const std::size_t budget = budget_.polygons.value_or(0);
        std::size_t target = std::min(budget, triangles);
        // The largest target known to fit the budget, the smallest known to miss it.
        std::size_t fits_at = 0, misses_at = triangles;
        std::optional<Reduction> best;
        for (int round = 0; round < filling_rounds; ++round) {
            Reduction candidate = attempt(target);
            const std::size_t made = candidate.object.polygons.size();
            if (better(candidate, best, budget))
                best = std::move(candidate);
            if (!budget_.polygons || (made > budget && round == 0))
                break; // no target but the first can come closer
            if (made > budget)
                misses_at = target;
            else if (budget - made <= budget / filled_closely_enough)
                break;
            else
                fits_at = target;
            // Whole polygons and quads leave room for more triangles: aim
            // where the polygons would just fill the budget.
            const std::size_t aim =
                made > 0 ? target / made * budget + target % made * budget / made : misses_at;
            const std::size_t next =
                std::clamp(aim, fits_at + 1, std::max(fits_at + 1, misses_at - 1));
            if (next >= misses_at || next == target)
                break;
            target = next;
        }
        if (!best || best->object.polygons.size() >= object_.polygons.size())
            return std::nullopt;
        return best;
    }

  private:
    Reduction attempt(std::size_t target) {
        Attempt attempt =
            within_codes(simplifier_, regions_, filled_.triangles(), target, budget_.error);
        std::span<const std::uint32_t> groups = regions_.of_polygon();
        // Only a budget moves the borders between codes: an error bound alone
        // asks for no more than the borders allow.
        if (budget_.polygons && attempt.kept.count() > target && !budget_.keep_seams) {
            if (!codes_)
                codes_.emplace(object_, filled_);
            Attempt across = across_codes(simplifier_, *codes_, filled_, target, budget_.error);
            if (across.kept.count() < attempt.kept.count()) {
                attempt = std::move(across);
                groups = all_in_one_group();
            }
        }
        return Reduction{reassemble(object_, filled_, groups, attempt.kept, join_quads_),
                         attempt.error, attempt.seams_moved};
    }

    std::span<const std::uint32_t> all_in_one_group() {
        one_group_.assign(object_.polygons.size(), 0);
        return one_group_;
    }

    const plg::Object &object_;
    const Budget &budget_;
    const Triangulation filled_;
    const Regions regions_;
    Simplifier simplifier_;
    // Triangles made are joined into quads again where the input had
    // polygons larger than triangles: an object of triangles stays one.
    const bool join_quads_;
    std::optional<CodeFinder> codes_; // made when first needed
    std::vector<std::uint32_t> one_group_;
};

} // namespace

std::optional<Reduction> reduce_object(const plg::Object &object, const Budget &budget) {
    if (budget.polygons && *budget.polygons >= object.polygons.size())
        return std::nullopt;
    return Reducer(object, budget).reduce();
}

} // namespace plgfit
