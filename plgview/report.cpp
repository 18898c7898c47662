/*
 * Turns an object, its part counts and its problems into the lines of a text report. Everything
 * goes in order into one shared ReportWriter, which gathers the text in a buffer, so the order of
 * the calls is the order of the report. An object's summary is a heading followed by indented
 * lines from the helpers, which tally the polygons and vertices themselves but take the part
 * counts ready made. The problem section takes its totals from ProblemCounts and its listed lines
 * from the kept problems, which may be fewer.
 */
#include "plgview/report.hpp"

#include "plgview/colours.hpp"

#include "plg/counted.hpp"
#include "plg/surface_code.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace plgview {

namespace {

// Indexed by the number of the shading type, so the order matters; write_codes checks that the
// number is below 4 before it looks here.
const char *const shading_names[] = {"fixed colour", "cosine", "metal", "glass"};

void write_sizes(ReportWriter &out, const plg::Object &object) {
    std::size_t smaller = 0, triangles = 0, quads = 0, larger = 0;
    for (const plg::Polygon &p : object.polygons) {
        // Each polygon falls into exactly one class by its index count, repeated indices included:
        // sizes 3, 3, 4 and 6 give two triangles, one quad and one larger.
        std::size_t n = p.index_count;
        (n < 3 ? smaller : n == 3 ? triangles : n == 4 ? quads : larger) += 1;
    }
    out << "  polygon sizes: " << plg::counted(triangles, "triangle", "triangles") << ", "
        << plg::counted(quads, "quad", "quads") << ", " << static_cast<long long>(larger)
        << " larger";
    if (smaller > 0)
        out << ", " << static_cast<long long>(smaller) << " with fewer than three vertices";
    out << '\n';
}

void write_bounding_box(ReportWriter &out, const plg::Object &object) {
    // Without vertices minmax_element would return the end iterator twice, and reading through it
    // below would be undefined.
    if (object.vertices.empty()) {
        out << "  bounding box: none (no vertices)\n";
        return;
    }
    out << "  bounding box:";
    const char *names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        auto coordinate = [axis](const plg::Vertex &v) {
            return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        };
        auto [low, high] = std::minmax_element(object.vertices.begin(), object.vertices.end(),
                                               [&](const plg::Vertex &a, const plg::Vertex &b) {
                                                   return coordinate(a) < coordinate(b);
                                               });
        out << (axis > 0 ? ", " : " ") << names[axis] << ' ' << coordinate(*low) << " to "
            << coordinate(*high);
    }
    out << '\n';
}

// A fixed colour is a palette index, written in decimal; the other codes in
// hexadecimal, with the name of their base colour.
void write_code(ReportWriter &out, std::uint16_t code) {
    if (plg::is_fixed_colour(code)) {
        out << static_cast<unsigned>(code);
        return;
    }
    char text[plg::longest_written_code];
    // The length comes from the returned end, so the buffer needs no terminating zero.
    const char *end = plg::put_surface_code(text, plg::CodeForm::hexadecimal, code);
    out << std::string_view(text, static_cast<std::size_t>(end - text)) << ' '
        << plg::base_colour_name(plg::base_colour_of(code));
}

void write_codes(ReportWriter &out, const plg::Object &object) {
    // The map hands the codes back in ascending order, which the grouping below relies on: a group
    // goes on only while neighbouring codes have the same shading type.
    std::map<std::uint16_t, std::size_t> uses;
    for (const plg::Polygon &p : object.polygons)
        ++uses[p.code];
    if (uses.empty())
        return;
    out << "  surface codes (polygons using each):\n";
    // No group is open yet: the first code starts one without ending a line before it.
    int shading = -1;
    for (const auto &[code, count] : uses) {
        if (static_cast<int>(plg::shading_type_of(code)) != shading) {
            if (shading >= 0)
                out << '\n';
            shading = static_cast<int>(plg::shading_type_of(code));
            out << "    ";
            if (shading < 4)
                out << shading_names[shading];
            else
                out << "shading type " << shading;
            out << ": ";
        } else {
            out << ", ";
        }
        write_code(out, code);
        out << " (" << static_cast<long long>(count) << ')';
    }
    out << '\n';
}

// The parts, and how many face which way; how many open edges there are, and
// edges of three polygons or more, which join nothing.
void write_parts(ReportWriter &out, const PartCounts &parts) {
    if (parts.parts == 0) {
        out << "  parts: none\n";
        return;
    }
    const std::pair<std::size_t, const char *> counts[] = {{parts.outward, "facing outward"},
                                                           {parts.inward, "facing inward"},
                                                           {parts.inconsistent, "inconsistent"},
                                                           {parts.undecided, "undecided"}};
    out << "  parts: " << parts.parts << " (";
    bool first = true;
    for (const auto &[n, words] : counts) {
        if (n == 0)
            continue;
        out << (first ? "" : ", ") << n << ' ' << words;
        first = false;
    }
    out << ")";
    // Closed needs both counts to be zero. With no open edges but some edges of three polygons or
    // more, the other branch writes "no open edges" and then counts those.
    if (parts.open_edges == 0 && parts.non_manifold_edges == 0) {
        out << "; closed";
    } else {
        out << "; " << (parts.open_edges == 0 ? "no" : std::to_string(parts.open_edges))
            << (parts.open_edges == 1 ? " open edge" : " open edges");
        if (parts.non_manifold_edges > 0)
            out << "; "
                << plg::counted(parts.non_manifold_edges, "edge of three polygons or more",
                                "edges of three polygons or more");
    }
    out << '\n';
}

} // namespace

void write_object_summary(ReportWriter &out, const plg::Object &object, const PartCounts &parts) {
    out << "object " << (object.name.empty() ? "(no name)" : object.name) << " (line "
        << static_cast<long long>(object.header_line)
        << "): " << plg::counted(object.vertices.size(), "vertex", "vertices") << ", "
        << plg::counted(object.polygons.size(), "polygon", "polygons") << '\n';
    write_sizes(out, object);
    write_bounding_box(out, object);
    write_codes(out, object);
    write_parts(out, parts);
}

void write_problem(ReportWriter &out, std::string_view file, const Problem &problem) {
    out << file << ':' << static_cast<long long>(problem.line) << ": " << problem.text << '\n';
}

std::vector<std::pair<ProblemKind, std::size_t>> counts_by_kind(const ProblemCounts &problems) {
    const std::array<std::size_t, problem_kinds> &counts = problems.of_kind;
    std::vector<std::pair<ProblemKind, std::size_t>> kinds;
    // The cast back to ProblemKind needs the enumerators to run from 0 without gaps and
    // problem_kinds to match their number.
    for (std::size_t k = 0; k < problem_kinds; ++k)
        if (counts[k] > 0)
            kinds.emplace_back(ProblemKind(k), counts[k]);
    // Stability keeps equal counts in enumerator order: no_area 5, not_flat 5 and unused_vertex 9
    // come out as unused_vertex, no_area, not_flat.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return kinds;
}

std::string count_words(ProblemKind kind, std::size_t count) {
    return std::to_string(count) + ' ' + std::string(kind_words(kind, count != 1));
}

std::string not_listed_words(std::size_t not_listed, std::size_t max_listed) {
    return plg::counted(not_listed, "more problem", "more problems") +
           " not listed (--max-problems " + std::to_string(max_listed) + ")";
}

void write_problems(ReportWriter &out, std::string_view file, const std::vector<Problem> &problems,
                    const ProblemCounts &problem_counts, std::size_t max_listed) {
    const std::size_t total = problem_counts.total();
    if (total == 0) {
        out << "problems: none\n";
        return;
    }
    out << "problems: " << total << '\n';
    for (const auto &[kind, count] : counts_by_kind(problem_counts))
        out << "  " << count_words(kind, count) << '\n';
    // Bounded by the kept problems so that the loop stays inside the vector, and by the total so
    // that the subtraction below cannot wrap. With 10 problems and a limit of 1, one is listed and
    // 9 are reported as not listed.
    const std::size_t listed = std::min({max_listed, problems.size(), total});
    for (std::size_t i = 0; i < listed; ++i)
        write_problem(out, file, problems[i]);
    if (listed < total)
        out << not_listed_words(total - listed, max_listed) << '\n';
}

} // namespace plgview
