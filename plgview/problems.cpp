/*
 * Examines one object and gathers its problems, its marks and the counts of its parts.
 * ObjectChecker goes over the header counts, then each polygon, then the vertices, then the
 * winding of whole parts; the polygon pass also notes which vertices are in use, so the search for
 * unused ones must follow it. Every check reports through one method that counts each problem but
 * keeps the text only of the first ones by line, up to a limit. Marks are recorded whether or not
 * the text was kept.
 */
#include "plgview/problems.hpp"

#include "plg/counted.hpp"
#include "plg/object_faults.hpp"
#include "plg/orientation.hpp"
#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <span>
#include <tuple>

namespace plgview {

namespace {

// Does not depend on the locale: 2.34 gives "2.3". A value too long for the buffer gives "?".
std::string one_decimal(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// How much the projection that drops the normal's longest axis shortens
// distances in the polygon's plane, at most: the projected tolerance of a dent.
double projection_shrink(const plg::WideVector &normal) {
    const double x = double(normal.x), y = double(normal.y), z = double(normal.z);
    // For the normal (2, 3, 6) the longest is 6 and the length 7, so the result is 6/7, about
    // 0.86. It lies between 1/sqrt(3), for three equal components, and 1, for a normal along an
    // axis. A zero normal would divide by zero; check_polygon returns before that.
    const double longest = std::max({std::abs(x), std::abs(y), std::abs(z)});
    return longest / std::sqrt(x * x + y * y + z * z);
}

// Serves one object and one call of check(), which moves the findings out. The object is held by
// reference and has to outlive the checker.
class ObjectChecker {
  public:
    ObjectChecker(const plg::Object &object, std::size_t kept)
        : object_(object), used_(object.vertices.size(), false), limit_(kept) {}

    Findings check() {
        check_counts();
        for (std::size_t p = 0; p < object_.polygons.size(); ++p)
            check_polygon(p, object_.polygons[p]);
        check_unused_vertices();
        check_same_places();
        check_winding();
        // Until here kept_ is a heap, in which only the top has a known place; the sort brings the
        // problems into the order of their lines.
        std::sort(kept_.begin(), kept_.end(), earlier);
        for (Kept &k : kept_)
            findings_.problems.push_back(std::move(k.problem));
        // A plain return would copy the member, hence the explicit move.
        return std::move(findings_);
    }

  private:
    // A problem is kept by its line, and among those of one line by the
    // order in which they were found.
    struct Kept {
        // A running number over all problems of the object, kept or not. It differs for each, so
        // two problems of one line still have a definite order.
        std::uint64_t found;
        Problem problem;
    };
    static bool earlier(const Kept &a, const Kept &b) {
        return std::tie(a.problem.line, a.found) < std::tie(b.problem.line, b.found);
    }

    // Counts every problem and keeps the first ones by line, the latest kept
    // at the top of a heap; the text is made only for a problem kept.
    template <class Text>
    void report(std::int64_t line, ProblemKind kind, Text text, Subject subject = Subject::object,
                std::size_t number = 0) {
        ++findings_.counts.of_kind[static_cast<std::size_t>(kind)];
        const std::uint64_t found = found_++;
        if (kept_.size() == limit_) {
            if (limit_ == 0 || !(std::tie(line, found) <
                                 std::tie(kept_.front().problem.line, kept_.front().found)))
                return;
            std::pop_heap(kept_.begin(), kept_.end(), earlier);
            kept_.pop_back();
        }
        kept_.push_back({found, {line, kind, text(), subject, number}});
        std::push_heap(kept_.begin(), kept_.end(), earlier);
    }
    // A problem about a polygon, which the picture marks.
    template <class Text> void report_polygon(std::size_t polygon, ProblemKind kind, Text text) {
        report_about_polygon(polygon, kind, text);
        // The problems of one polygon come in a row during the polygon pass, so a look at the last
        // entry is enough to mark it once there. check_winding may add the same polygon again, so
        // the list can hold repeats and is not sorted.
        std::vector<std::size_t> &marked = findings_.marks.polygons;
        if (marked.empty() || marked.back() != polygon)
            marked.push_back(polygon);
    }
    template <class Text>
    void report_about_polygon(std::size_t polygon, ProblemKind kind, Text text) {
        report(object_.polygons[polygon].line, kind, text, Subject::polygon, polygon);
    }
    // A vertex that is unused and also repeats a place is reported and marked twice, once for each
    // problem.
    template <class Text> void report_vertex(std::size_t vertex, ProblemKind kind, Text text) {
        report(object_.vertex_lines[vertex], kind, text, Subject::vertex, vertex);
        findings_.marks.vertices.push_back(vertex);
    }

    void check_counts() {
        // Both faults can be reported for one object; they stand on the header's line and mark
        // nothing.
        for (auto fault : {plg::vertex_count_fault(object_), plg::polygon_count_fault(object_)})
            if (fault)
                report(object_.header_line, ProblemKind::header_counts, [&] { return *fault; });
    }

    // True when every index names a vertex; marks the vertices named as used.
    bool check_indices(std::size_t number, const plg::Polygon &polygon) {
        bool all_named = true;
        // The loop goes on past a bad index, so each one gets its own problem and the good ones
        // beside it still count as used.
        for (std::int64_t index : object_.indices_of(polygon)) {
            if (plg::names_a_vertex_of(object_, index)) {
                used_[std::size_t(index)] = true;
                continue;
            }
            report_polygon(number, ProblemKind::index_out_of_range,
                           [&] { return plg::index_fault(object_, number, index); });
            all_named = false;
        }
        return all_named;
    }

    void check_polygon(std::size_t number, const plg::Polygon &polygon) {
        const auto name = [number] { return "polygon " + std::to_string(number); };
        if (std::optional<std::string> fault = plg::index_count_fault(object_, number))
            report_polygon(number, ProblemKind::polygon_count, [&] { return *fault; });
        // The outline is made from the vertices that the indices name, so one bad index ends the
        // checks of this polygon. A wrong index count alone does not.
        if (!check_indices(number, polygon))
            return;
        const std::vector<plg::Corner> corners = plg::outline_of(object_, polygon);
        const std::size_t places = plg::distinct_places(corners);
        if (places < 3) {
            report_polygon(number, ProblemKind::too_few_places, [&] {
                return name() + " has fewer than three distinct vertices (" +
                       std::to_string(places) + ")";
            });
            return;
        }
        const plg::WideVector normal = plg::newell_normal(corners);
        // From here on the normal has to be non-zero, as projection_shrink divides by its length.
        if (normal.is_zero()) {
            report_polygon(number, ProblemKind::no_area,
                           [&] { return name() + " has no area: its vertices lie on one line"; });
            return;
        }
        // Three distinct corners always lie in one plane and form a convex outline, so only longer
        // outlines need the checks below.
        if (corners.size() <= 3)
            return;
        const plg::Flatness flatness = plg::flatness_of(corners, normal);
        const double tolerance = plg::flatness_tolerance(corners);
        // Convexity is judged only for a polygon that passes as flat. It is tested on the
        // projection, where a dent looks shallower, so the tolerance shrinks too: 0.7 with the
        // normal (2, 3, 6) becomes 0.6.
        if (flatness.distance > tolerance)
            report_polygon(number, ProblemKind::not_flat, [&] {
                return name() + " is not flat: vertex " +
                       std::to_string(corners[flatness.corner].vertex) + " lies " +
                       one_decimal(flatness.distance) + " units from its plane (more than " +
                       one_decimal(tolerance) + ")";
            });
        else if (!plg::is_convex(plg::projected(corners, plg::dominant_axis(normal)),
                                 tolerance * projection_shrink(normal)))
            report_polygon(number, ProblemKind::not_convex,
                           [&] { return name() + " is not convex"; });
    }

    void check_unused_vertices() {
        for (std::size_t v = 0; v < used_.size(); ++v)
            if (!used_[v])
                report_vertex(v, ProblemKind::unused_vertex, [v] {
                    return "vertex " + std::to_string(v) + " is used by no polygon";
                });
    }

    // Vertices at exactly the same place: what a weld with any distance
    // above 0 would merge.
    void check_same_places() {
        const std::vector<plg::Vertex> &vertices = object_.vertices;
        std::vector<std::uint32_t> order(vertices.size());
        std::iota(order.begin(), order.end(), 0u);
        // A tuple of values, not of references: `i` is a parameter and is gone once the key is
        // returned. The index comes last, so vertices at one place sort by their number.
        auto key = [&](std::uint32_t i) {
            return std::tuple(vertices[i].x, vertices[i].y, vertices[i].z, i);
        };
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        // `first` is where the current run of equal places begins. If vertices 0, 2 and 5 share a
        // place, 2 and 5 are each reported against 0, not against each other. Starting at 1 leaves
        // an object with no vertex or a single one without a comparison.
        for (std::size_t k = 1, first = 0; k < order.size(); ++k) {
            if (!(vertices[order[k]] == vertices[order[first]])) {
                first = k;
                continue;
            }
            const std::uint32_t kept = order[first], again = order[k];
            report_vertex(again, ProblemKind::same_place, [&] {
                return "vertex " + std::to_string(again) + " is at the same place as vertex " +
                       std::to_string(kept) + " (line " +
                       std::to_string(object_.vertex_lines[kept]) + ")";
            });
        }
    }

    // A part facing inward is reported on its first polygon's line; a part
    // whose polygons disagree on the first polygon at an edge that two of
    // them go along the same way, and all polygons at such edges are marked.
    void check_winding() {
        const plg::WindingAnalysis winding = plg::analyse_winding(object_);
        PartCounts &counts = findings_.parts;
        counts.parts = winding.parts.size();
        counts.non_manifold_edges = winding.non_manifold_edges;
        for (const plg::WindingPart &part : winding.parts) {
            counts.open_edges += part.open_edges;
            // The chain selects one counter and the increment applies to that one. Outward and
            // undecided parts are only counted; the other two also bring a problem.
            ++(part.facing == plg::Facing::outward        ? counts.outward
               : part.facing == plg::Facing::inward       ? counts.inward
               : part.facing == plg::Facing::inconsistent ? counts.inconsistent
                                                          : counts.undecided);
            const auto the_part = [&part] {
                return "the part of " + plg::counted(part.polygons.size(), "polygon", "polygons") +
                       " from polygon " + std::to_string(part.polygons.front());
            };
            if (part.facing == plg::Facing::inward) {
                report_polygon(part.polygons.front(), ProblemKind::inside_out, [&] {
                    return the_part() + " is inside out: its faces point inward";
                });
            } else if (part.facing == plg::Facing::inconsistent) {
                const std::size_t first = part.first_inconsistent_polygon;
                // Reported without a mark, because the marks for this part come from the list of
                // its inconsistent polygons below.
                report_about_polygon(first, ProblemKind::inconsistent_winding, [&] {
                    return the_part() + " has inconsistent winding: " +
                           plg::counted(part.inconsistent_edges, "edge is", "edges are") +
                           " used twice in the same direction, the first by polygon " +
                           std::to_string(first);
                });
                findings_.marks.polygons.insert(findings_.marks.polygons.end(),
                                                part.inconsistent_polygons.begin(),
                                                part.inconsistent_polygons.end());
            }
        }
    }

    const plg::Object &object_;
    std::vector<bool> used_;
    std::size_t limit_;
    std::uint64_t found_ = 0;
    std::vector<Kept> kept_;
    Findings findings_;
};

} // namespace

std::string_view kind_words(ProblemKind kind, bool plural) {
    // Indexed by the value of ProblemKind, so the rows must follow the order of its enumerators,
    // singular before plural. A kind added without a row here would get empty words.
    static constexpr std::string_view words[problem_kinds][2] = {
        {"header count that does not match the lines", "header counts that do not match the lines"},
        {"polygon whose count does not match its indices",
         "polygons whose counts do not match their indices"},
        {"index that names no vertex", "indices that name no vertex"},
        {"polygon with fewer than three distinct vertices",
         "polygons with fewer than three distinct vertices"},
        {"polygon without area", "polygons without area"},
        {"polygon not flat", "polygons not flat"},
        {"polygon not convex", "polygons not convex"},
        {"vertex used by no polygon", "vertices used by no polygon"},
        {"vertex at the same place as an earlier one",
         "vertices at the same place as an earlier one"},
        {"part inside out", "parts inside out"},
        {"part with inconsistent winding", "parts with inconsistent winding"},
    };
    return words[static_cast<std::size_t>(kind)][plural ? 1 : 0];
}

std::size_t ProblemCounts::total() const {
    // The start value sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(of_kind.begin(), of_kind.end(), std::size_t{0});
}

ProblemCounts &ProblemCounts::operator+=(const ProblemCounts &other) {
    for (std::size_t k = 0; k < problem_kinds; ++k)
        of_kind[k] += other.of_kind[k];
    return *this;
}

// With `kept` at 0 the result holds no problem texts, but its counts and marks are complete.
Findings examine_object(const plg::Object &object, std::size_t kept) {
    return ObjectChecker(object, kept).check();
}

} // namespace plgview
