// What is wrong with an object, each problem on the line where it stands, and
// what the picture marks for it.
#pragma once

#include "plg/plg_object.hpp"
#include "plgview/marks.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plgview {

// The kinds of problem, in the order the report counts them when their
// counts are equal.
enum class ProblemKind {
    header_counts,
    polygon_count,
    index_out_of_range,
    too_few_places,
    no_area,
    not_flat,
    not_convex,
    unused_vertex,
    same_place,
    inside_out,
    inconsistent_winding,
};
constexpr std::size_t problem_kinds = 11;

// How the report counts problems of a kind: "polygons not flat".
std::string_view kind_words(ProblemKind kind, bool plural);

// What a problem is about, so that a viewer can find it: a polygon or a
// vertex of the object, by its number, or the object as a whole.
enum class Subject { object, polygon, vertex };

struct Problem {
    std::int64_t line = 0;
    ProblemKind kind = ProblemKind::header_counts;
    std::string text;
    Subject subject = Subject::object;
    std::size_t number = 0;
};

// How many parts an object has, which way they face, and the edges that
// are not shared by two polygons.
struct PartCounts {
    std::size_t parts = 0, outward = 0, inward = 0, inconsistent = 0, undecided = 0;
    std::size_t open_edges = 0;
    std::size_t non_manifold_edges = 0; // of three polygons or more
};

// How many problems of each kind there are.
struct ProblemCounts {
    std::array<std::size_t, problem_kinds> of_kind{};
    std::size_t total() const;
    ProblemCounts &operator+=(const ProblemCounts &other);
};

struct Findings {
    // The first problems, in the order of their lines: no more than were to
    // be kept, so that a file of many problems takes little memory to report.
    std::vector<Problem> problems;
    // Every problem, kept or not.
    ProblemCounts counts;
    Marks marks;
    PartCounts parts;
};

// The problems of one object: counts that do not match the lines, indices
// that name no vertex, polygons with fewer than three distinct vertices or no
// area, polygons that are not flat or (with more than three corners) not
// convex, vertices that no polygon uses, vertices at the same place as an
// earlier one, parts that face inward (inside out) and parts whose polygons
// disagree about which way they face. Polygons and vertices are numbered from
// 0, as the indices number them. The first `kept` problems are kept whole,
// all are counted and marked.
Findings examine_object(const plg::Object &object, std::size_t kept);

} // namespace plgview
