#include "plg/orientation.hpp"

#include "plg/polygon_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace plg {

namespace {

// A part whose holes had to be closed is judged only when its volume is at
// least this fraction of its surface area to the power 3/2 (a half ball
// gives about 0.13, a bowl as flat as a saucer a few hundredths); a gently
// bent sheet stays below it. A closed part is judged whenever it encloses
// anything: its volume is exact.
constexpr double open_volume_ratio = 0.01;
constexpr double closed_volume_ratio = 1e-9;
// A part with holes is also judged when its volume is more than this
// fraction of the sum over its holes of each cap's area to the power 3/2:
// closing a hole with a half ball instead of its flat cap would change the
// volume by about 0.38 of that, so the sign holds however the holes are
// closed. A thin shell open at one end (a wing open at its root) passes
// this test, though its volume is small beside its surface.
constexpr double hole_volume_ratio = 0.5;

struct VertexHash {
    std::size_t operator()(const Vertex &v) const {
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(v.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The polygons' outlines as numbers of places, each vertex numbered by the
// first vertex at its place.
class Outlines {
  public:
    explicit Outlines(const Object &object) : object_(object) {
        number_places();
        offsets_.reserve(object.polygons.size() + 1);
        offsets_.push_back(0);
        for (const Polygon &polygon : object.polygons) {
            add_outline(polygon);
            offsets_.push_back(places_.size());
        }
    }

    std::size_t polygons() const { return offsets_.size() - 1; }
    // Empty for a polygon left out.
    std::span<const std::uint32_t> of(std::size_t polygon) const {
        return std::span<const std::uint32_t>(places_).subspan(
            offsets_[polygon], offsets_[polygon + 1] - offsets_[polygon]);
    }
    const Vertex &place(std::uint32_t number) const { return object_.vertices[number]; }
    // Place numbers are below this.
    std::size_t place_limit() const { return place_of_.size(); }

  private:
    // An open-addressing table of vertex numbers keyed by place: no node is
    // allocated per vertex.
    void number_places() {
        const std::vector<Vertex> &vertices = object_.vertices;
        constexpr std::uint32_t empty = ~std::uint32_t{0};
        std::size_t size = 16;
        while (size < 2 * vertices.size())
            size *= 2;
        std::vector<std::uint32_t> first(size, empty);
        place_of_.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            std::size_t at = VertexHash{}(vertices[i]) & (size - 1);
            while (first[at] != empty && !(vertices[first[at]] == vertices[i]))
                at = (at + 1) & (size - 1);
            if (first[at] == empty)
                first[at] = static_cast<std::uint32_t>(i);
            place_of_[i] = first[at];
        }
    }

    // The corners of a polygon whose indices all name vertices, each run of
    // corners at one place kept once (the last too when it is at the first's
    // place); nothing when fewer than three places remain.
    void add_outline(const Polygon &polygon) {
        const std::size_t start = places_.size();
        for (std::int64_t index : object_.indices_of(polygon)) {
            if (index < 0 || static_cast<std::size_t>(index) >= place_of_.size()) {
                places_.resize(start);
                return;
            }
            const std::uint32_t place = place_of_[static_cast<std::size_t>(index)];
            if (places_.size() == start || places_.back() != place)
                places_.push_back(place);
        }
        while (places_.size() > start + 1 && places_.back() == places_[start])
            places_.pop_back();
        if (!has_three_places(places_.size() - start,
                              [&](std::size_t i) { return places_[start + i]; }))
            places_.resize(start);
    }

    const Object &object_;
    std::vector<std::uint32_t> place_of_;
    std::vector<std::uint32_t> places_;
    std::vector<std::size_t> offsets_;
};

// The edges of all outlines with the polygons that go along each, found by
// filing every edge under its lower place. The files are small and, as the
// places of neighbouring polygons lie near each other in memory, mostly in
// the cache, where a hash table would scatter them: the work stays linear in
// the corners.
class EdgeTable {
  public:
    explicit EdgeTable(const Outlines &outlines) : first_(outlines.place_limit() + 1, 0) {
        for (std::size_t p = 0; p < outlines.polygons(); ++p)
            for_each_edge(outlines.of(p), [&](std::uint32_t from, std::uint32_t to) {
                ++first_[std::size_t{std::min(from, to)} + 1];
            });
        for (std::size_t i = 1; i < first_.size(); ++i)
            first_[i] += first_[i - 1];
        uses_.resize(first_.back());
        std::vector<std::uint32_t> filled(first_.begin(), first_.end() - 1);
        for (std::size_t p = 0; p < outlines.polygons(); ++p)
            for_each_edge(outlines.of(p), [&](std::uint32_t from, std::uint32_t to) {
                const std::uint32_t low = std::min(from, to);
                uses_[filled[low]++] = {std::max(from, to), static_cast<std::uint32_t>(p),
                                        from == low};
            });
        for (std::size_t low = 0; low + 1 < first_.size(); ++low)
            std::sort(uses_.begin() + first_[low], uses_.begin() + first_[low + 1]);
    }

    struct Edge {
        std::uint32_t from = 0, to = 0;      // the first use's direction, as places
        std::uint32_t first = 0, second = 0; // the polygons going along the edge
        int uses = 0;                        // 1, 2, or 3 for any more than two
        bool same_direction = false;         // the second use goes from `from` to `to` too
    };

    // Calls `f` with each edge once.
    template <class F> void for_each(F f) const {
        for (std::uint32_t low = 0; low + 1 < first_.size(); ++low) {
            for (std::uint32_t i = first_[low]; i < first_[low + 1];) {
                const Use &use = uses_[i];
                std::uint32_t end = i + 1;
                while (end < first_[low + 1] && uses_[end].high == use.high)
                    ++end;
                Edge edge;
                edge.from = use.forward ? low : use.high;
                edge.to = use.forward ? use.high : low;
                edge.first = use.polygon;
                edge.uses = end - i == 1 ? 1 : end - i == 2 ? 2 : 3;
                if (edge.uses == 2) {
                    // One polygon going along an edge twice joins nothing.
                    edge.second = uses_[i + 1].polygon;
                    edge.same_direction = uses_[i + 1].forward == use.forward;
                    if (edge.second == edge.first)
                        edge.uses = 3;
                }
                f(edge);
                i = end;
            }
        }
    }

  private:
    // One polygon going along an edge, filed under the edge's lower place.
    struct Use {
        std::uint32_t high;
        std::uint32_t polygon;
        bool forward; // from the lower place to the higher
        friend bool operator<(const Use &a, const Use &b) {
            return a.high != b.high ? a.high < b.high : a.polygon < b.polygon;
        }
    };

    template <class F> static void for_each_edge(std::span<const std::uint32_t> outline, F f) {
        for (std::size_t i = 0; i + 1 < outline.size(); ++i)
            f(outline[i], outline[i + 1]);
        if (!outline.empty())
            f(outline.back(), outline.front());
    }

    std::vector<std::uint32_t> first_; // the uses filed under place l: uses_[first_[l] ..]
    std::vector<Use> uses_;
};

// The edge that joins a polygon to a neighbour, and whether the two go along
// it the same way (then one of them must turn for them to agree).
struct Join {
    std::uint32_t neighbour;
    bool same_direction;
};

// An open edge as its polygon goes along it.
struct OpenEdge {
    std::uint32_t polygon, from, to;
};

struct Graph {
    // The joins of polygon p: joins[offsets[p] .. offsets[p + 1]).
    std::vector<std::uint32_t> offsets;
    std::vector<Join> joins;
    std::vector<OpenEdge> open_edges;
    std::size_t non_manifold_edges = 0;
};

Graph graph_of(const Outlines &outlines) {
    const EdgeTable edges(outlines);
    Graph graph;
    const std::size_t n = outlines.polygons();
    // Each polygon's joins counted at offsets[p + 1], then summed.
    graph.offsets.assign(n + 1, 0);
    edges.for_each([&](const EdgeTable::Edge &edge) {
        if (edge.uses == 1) {
            graph.open_edges.push_back({edge.first, edge.from, edge.to});
        } else if (edge.uses == 2) {
            ++graph.offsets[std::size_t{edge.first} + 1];
            ++graph.offsets[std::size_t{edge.second} + 1];
        } else {
            ++graph.non_manifold_edges;
        }
    });
    for (std::size_t p = 0; p < n; ++p)
        graph.offsets[p + 1] += graph.offsets[p];
    graph.joins.resize(graph.offsets[n]);
    std::vector<std::uint32_t> filled(graph.offsets.begin(), graph.offsets.end() - 1);
    edges.for_each([&](const EdgeTable::Edge &edge) {
        if (edge.uses != 2)
            return;
        graph.joins[filled[edge.first]++] = {edge.second, edge.same_direction};
        graph.joins[filled[edge.second]++] = {edge.first, edge.same_direction};
    });
    return graph;
}

// A part found by walking the joins, with the turns that would make its
// polygons agree with its first one.
struct WalkedPart {
    std::vector<std::size_t> polygons;
    std::size_t same_direction_edges = 0;             // each counted once
    std::vector<std::size_t> same_direction_polygons; // in order
    bool can_agree = true;
};

class PartWalker {
  public:
    PartWalker(const Outlines &outlines, const Graph &graph)
        : outlines_(outlines), graph_(graph), part_of_(outlines.polygons(), none),
          turn_(outlines.polygons(), false) {}

    std::vector<WalkedPart> walk_all() {
        std::vector<WalkedPart> parts;
        for (std::size_t p = 0; p < outlines_.polygons(); ++p)
            if (part_of_[p] == none && !outlines_.of(p).empty())
                parts.push_back(walk_from(p, parts.size()));
        // Each part's polygons in order, listed once all are walked.
        for (std::size_t p = 0; p < outlines_.polygons(); ++p)
            if (part_of_[p] != none)
                parts[part_of_[p]].polygons.push_back(p);
        return parts;
    }

    std::size_t part_of(std::size_t polygon) const { return part_of_[polygon]; }
    bool turn(std::size_t polygon) const { return turn_[polygon]; }
    static constexpr std::uint32_t none = ~std::uint32_t{0};

  private:
    WalkedPart walk_from(std::size_t seed, std::size_t number) {
        WalkedPart part;
        queue_.assign(1, static_cast<std::uint32_t>(seed));
        part_of_[seed] = static_cast<std::uint32_t>(number);
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const std::size_t p = queue_[next];
            for (std::size_t j = graph_.offsets[p]; j < graph_.offsets[p + 1]; ++j) {
                const Join &join = graph_.joins[j];
                const std::size_t q = join.neighbour;
                if (join.same_direction && p < q) {
                    ++part.same_direction_edges;
                    part.same_direction_polygons.insert(part.same_direction_polygons.end(), {p, q});
                }
                // To agree, neighbours go along their edge in opposite directions.
                const bool wanted = turn_[p] != join.same_direction;
                if (part_of_[q] == none) {
                    part_of_[q] = static_cast<std::uint32_t>(number);
                    turn_[q] = wanted;
                    queue_.push_back(static_cast<std::uint32_t>(q));
                } else if (turn_[q] != wanted) {
                    part.can_agree = false;
                }
            }
        }
        std::vector<std::size_t> &at_edges = part.same_direction_polygons;
        std::sort(at_edges.begin(), at_edges.end());
        at_edges.erase(std::unique(at_edges.begin(), at_edges.end()), at_edges.end());
        return part;
    }

    const Outlines &outlines_;
    const Graph &graph_;
    std::vector<std::uint32_t> part_of_;
    std::vector<bool> turn_;
    std::vector<std::uint32_t> queue_; // the polygons of the part being walked
};

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec minus(const Vertex &a, const Vec &origin) {
    return {a.x - origin.x, a.y - origin.y, a.z - origin.z};
}

double det(const Vec &a, const Vec &b, const Vec &c) {
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
           a.z * (b.x * c.y - b.y * c.x);
}

double cross_length(const Vec &a, const Vec &b, const Vec &c) {
    const Vec u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const double x = u.y * v.z - u.z * v.y, y = u.z * v.x - u.x * v.z, z = u.x * v.y - u.y * v.x;
    return std::sqrt(x * x + y * y + z * z);
}

// Small union-find over places, for the rims of holes.
class Rims {
  public:
    std::uint32_t find(std::uint32_t place) {
        auto [it, inserted] = parent_.try_emplace(place, place);
        if (it->second == place)
            return place;
        const std::uint32_t root = find(it->second);
        parent_[place] = root;
        return root;
    }
    void join(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t ra = find(a), rb = find(b);
        if (ra != rb)
            parent_[ra] = rb;
    }

  private:
    std::unordered_map<std::uint32_t, std::uint32_t> parent_;
};

struct VolumeAndSurface {
    double volume = 0; // positive when the fronts face out
    double surface = 0;
    double holes = 0; // the sum over the holes of each cap's area to the power 3/2
    bool closed = true;
};

// The volume a part encloses with its polygons turned as `turned` says and
// each hole capped by a fan from the middle of its rim, relative to the
// middle of the part so that the sums stay small.
VolumeAndSurface volume_of(const Outlines &outlines, const std::vector<std::size_t> &polygons,
                           const std::vector<const OpenEdge *> &open_edges, const auto &turned) {
    Vec origin;
    std::size_t corners = 0;
    for (std::size_t p : polygons)
        for (std::uint32_t place : outlines.of(p)) {
            const Vertex &v = outlines.place(place);
            origin.x += v.x, origin.y += v.y, origin.z += v.z;
            ++corners;
        }
    origin = {origin.x / double(corners), origin.y / double(corners), origin.z / double(corners)};

    VolumeAndSurface result;
    // Going round the clockwise way, as fronts are written, makes the
    // counter-clockwise volume negative for a part that faces out.
    double counter_clockwise = 0;
    for (std::size_t p : polygons) {
        const std::span<const std::uint32_t> outline = outlines.of(p);
        const Vec a = minus(outlines.place(outline[0]), origin);
        for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
            Vec b = minus(outlines.place(outline[i]), origin);
            Vec c = minus(outlines.place(outline[i + 1]), origin);
            if (turned(p))
                std::swap(b, c);
            counter_clockwise += det(a, b, c);
            result.surface += cross_length(a, b, c) / 2;
        }
    }

    Rims rims;
    for (const OpenEdge *edge : open_edges)
        rims.join(edge->from, edge->to);
    std::unordered_map<std::uint32_t, Vec> middles;
    std::unordered_map<std::uint32_t, double> counts;
    for (const OpenEdge *edge : open_edges) {
        const std::uint32_t rim = rims.find(edge->from);
        const Vertex &v = outlines.place(edge->from);
        Vec &sum = middles[rim];
        sum.x += v.x, sum.y += v.y, sum.z += v.z;
        counts[rim] += 1;
    }
    std::unordered_map<std::uint32_t, double> cap_areas;
    for (const OpenEdge *edge : open_edges) {
        const std::uint32_t rim = rims.find(edge->from);
        const Vec &sum = middles[rim];
        const double n = counts[rim];
        const Vec middle{sum.x / n - origin.x, sum.y / n - origin.y, sum.z / n - origin.z};
        Vec from = minus(outlines.place(edge->from), origin);
        Vec to = minus(outlines.place(edge->to), origin);
        if (turned(edge->polygon))
            std::swap(from, to);
        // The cap goes along the rim the other way than the polygon beside it.
        counter_clockwise += det(middle, to, from);
        cap_areas[rim] += cross_length(middle, to, from) / 2;
        result.closed = false;
    }
    for (const auto &[rim, area] : cap_areas)
        result.holes += std::pow(area, 1.5);
    result.volume = -counter_clockwise / 6;
    return result;
}

bool judged(const VolumeAndSurface &v) {
    if (v.closed)
        return std::abs(v.volume) > closed_volume_ratio * std::pow(v.surface, 1.5);
    return std::abs(v.volume) > open_volume_ratio * std::pow(v.surface, 1.5) ||
           std::abs(v.volume) > hole_volume_ratio * v.holes;
}

// Everything both questions need: the outlines, the joins, the parts.
struct Walk {
    explicit Walk(const Object &object)
        : outlines(object), graph(graph_of(outlines)), walker(outlines, graph),
          parts(walker.walk_all()), open_edges(parts.size()) {
        for (const OpenEdge &edge : graph.open_edges)
            open_edges[walker.part_of(edge.polygon)].push_back(&edge);
    }
    Outlines outlines;
    Graph graph;
    PartWalker walker;
    std::vector<WalkedPart> parts;
    std::vector<std::vector<const OpenEdge *>> open_edges; // by part
};

std::size_t degenerate_count(const Outlines &outlines) {
    std::size_t count = 0;
    for (std::size_t p = 0; p < outlines.polygons(); ++p)
        count += outlines.of(p).empty();
    return count;
}

} // namespace

WindingAnalysis analyse_winding(const Object &object) {
    const Walk walk(object);
    WindingAnalysis analysis;
    analysis.non_manifold_edges = walk.graph.non_manifold_edges;
    analysis.degenerate_polygons = degenerate_count(walk.outlines);
    for (std::size_t i = 0; i < walk.parts.size(); ++i) {
        const WalkedPart &walked = walk.parts[i];
        WindingPart part;
        part.polygons = walked.polygons;
        part.open_edges = walk.open_edges[i].size();
        part.inconsistent_edges = walked.same_direction_edges;
        if (part.inconsistent_edges > 0) {
            part.first_inconsistent_polygon = walked.same_direction_polygons.front();
            part.inconsistent_polygons = walked.same_direction_polygons;
            part.facing = Facing::inconsistent;
        } else {
            const VolumeAndSurface v = volume_of(walk.outlines, walked.polygons, walk.open_edges[i],
                                                 [](std::size_t) { return false; });
            part.volume = v.volume;
            part.facing = !judged(v)     ? Facing::undecided
                          : v.volume > 0 ? Facing::outward
                                         : Facing::inward;
        }
        analysis.parts.push_back(std::move(part));
    }
    return analysis;
}

Orientation orient_outward(const Object &object) {
    const Walk walk(object);
    Orientation orientation;
    orientation.reversed.assign(object.polygons.size(), false);
    orientation.parts = walk.parts.size();
    for (std::size_t i = 0; i < walk.parts.size(); ++i) {
        const WalkedPart &walked = walk.parts[i];
        if (!walked.can_agree) {
            ++orientation.unoriented_parts;
            continue;
        }
        const auto turned = [&](std::size_t p) { return walk.walker.turn(p); };
        const VolumeAndSurface v =
            volume_of(walk.outlines, walked.polygons, walk.open_edges[i], turned);
        std::size_t turns = 0;
        for (std::size_t p : walked.polygons)
            turns += turned(p);
        bool all_the_other_way;
        if (judged(v)) {
            all_the_other_way = v.volume < 0;
        } else {
            ++orientation.undecided_parts;
            all_the_other_way = 2 * turns > walked.polygons.size();
        }
        for (std::size_t p : walked.polygons)
            orientation.reversed[p] = turned(p) != all_the_other_way;
    }
    for (bool r : orientation.reversed)
        orientation.turned += r;
    return orientation;
}

} // namespace plg
