#include "plg/orientation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>

namespace plg {

namespace {

// A part whose holes had to be closed is judged only when its volume is at
// least this fraction of its surface area to the power 3/2 (a half ball
// gives about 0.13, a bowl as flat as a saucer a few hundredths); a gently
// bent sheet stays below it. A closed part is judged whenever it encloses
// anything: its volume is exact.
constexpr double open_volume_ratio = 0.01;
constexpr double closed_volume_ratio = 1e-9;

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

  private:
    void number_places() {
        const std::vector<Vertex> &vertices = object_.vertices;
        std::unordered_map<Vertex, std::uint32_t, VertexHash> first;
        first.reserve(vertices.size());
        place_of_.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            place_of_[i] =
                first.try_emplace(vertices[i], static_cast<std::uint32_t>(i)).first->second;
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
        std::vector<std::uint32_t> distinct(places_.begin() + static_cast<std::ptrdiff_t>(start),
                                            places_.end());
        std::sort(distinct.begin(), distinct.end());
        if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 3)
            places_.resize(start);
    }

    const Object &object_;
    std::vector<std::uint32_t> place_of_;
    std::vector<std::uint32_t> places_;
    std::vector<std::size_t> offsets_;
};

// One polygon going along an edge: from the edge's lower place to its higher
// one (forward) or back.
struct EdgeUse {
    std::uint32_t polygon = 0;
    bool forward = false;
};

// The edges of all outlines, found through an open-addressing table so that
// the work stays linear in the corners.
class EdgeTable {
  public:
    explicit EdgeTable(const Outlines &outlines) {
        std::size_t corners = 0;
        for (std::size_t p = 0; p < outlines.polygons(); ++p)
            corners += outlines.of(p).size();
        std::size_t size = 16;
        while (size < 2 * corners)
            size *= 2;
        slots_.resize(size);
        for (std::size_t p = 0; p < outlines.polygons(); ++p) {
            const std::span<const std::uint32_t> outline = outlines.of(p);
            for (std::size_t i = 0; i < outline.size(); ++i)
                add(outline[i], outline[(i + 1) % outline.size()], static_cast<std::uint32_t>(p));
        }
    }

    struct Slot {
        std::uint64_t key = empty;
        std::uint32_t uses = 0; // 3 stands for any more than two
        EdgeUse first, second;
        std::uint32_t from = 0, to = 0; // the first use's direction, as places
    };
    static constexpr std::uint64_t empty = ~std::uint64_t{0};
    const std::vector<Slot> &slots() const { return slots_; }

  private:
    void add(std::uint32_t from, std::uint32_t to, std::uint32_t polygon) {
        const std::uint32_t low = std::min(from, to), high = std::max(from, to);
        const std::uint64_t key = std::uint64_t{low} << 32 | high;
        std::size_t at =
            static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 20) & (slots_.size() - 1);
        while (slots_[at].key != empty && slots_[at].key != key)
            at = (at + 1) & (slots_.size() - 1);
        Slot &slot = slots_[at];
        const EdgeUse use{polygon, from == low};
        if (slot.key == empty) {
            slot = Slot{key, 1, use, {}, from, to};
        } else if (slot.uses == 1 && slot.first.polygon != polygon) {
            slot.second = use;
            slot.uses = 2;
        } else {
            slot.uses = 3;
        }
    }

    std::vector<Slot> slots_;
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
    std::vector<std::size_t> offsets; // joins of polygon p: joins[offsets[p] .. offsets[p + 1])
    std::vector<Join> joins;
    std::vector<OpenEdge> open_edges;
    std::size_t non_manifold_edges = 0;
};

Graph graph_of(const Outlines &outlines) {
    const EdgeTable edges(outlines);
    Graph graph;
    const std::size_t n = outlines.polygons();
    std::vector<std::size_t> degree(n + 1, 0);
    for (const EdgeTable::Slot &slot : edges.slots()) {
        if (slot.key == EdgeTable::empty)
            continue;
        if (slot.uses == 1) {
            graph.open_edges.push_back({slot.first.polygon, slot.from, slot.to});
        } else if (slot.uses == 2) {
            ++degree[slot.first.polygon];
            ++degree[slot.second.polygon];
        } else {
            ++graph.non_manifold_edges;
        }
    }
    graph.offsets.assign(n + 1, 0);
    for (std::size_t p = 0; p < n; ++p)
        graph.offsets[p + 1] = graph.offsets[p] + degree[p];
    graph.joins.resize(graph.offsets[n]);
    std::vector<std::size_t> filled(graph.offsets.begin(), graph.offsets.end() - 1);
    for (const EdgeTable::Slot &slot : edges.slots()) {
        if (slot.key == EdgeTable::empty || slot.uses != 2)
            continue;
        const bool same = slot.first.forward == slot.second.forward;
        graph.joins[filled[slot.first.polygon]++] = {slot.second.polygon, same};
        graph.joins[filled[slot.second.polygon]++] = {slot.first.polygon, same};
    }
    return graph;
}

// A part found by walking the joins, with the turns that would make its
// polygons agree with its first one.
struct WalkedPart {
    std::vector<std::size_t> polygons;
    std::size_t same_direction_edges = 0; // each counted once
    std::size_t first_same_direction_polygon = SIZE_MAX;
    std::vector<std::size_t> same_direction_polygons;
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
        return parts;
    }

    std::size_t part_of(std::size_t polygon) const { return part_of_[polygon]; }
    bool turn(std::size_t polygon) const { return turn_[polygon]; }
    static constexpr std::size_t none = SIZE_MAX;

  private:
    WalkedPart walk_from(std::size_t seed, std::size_t number) {
        WalkedPart part;
        std::vector<std::size_t> queue{seed};
        part_of_[seed] = number;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const std::size_t p = queue[next];
            part.polygons.push_back(p);
            for (std::size_t j = graph_.offsets[p]; j < graph_.offsets[p + 1]; ++j) {
                const Join &join = graph_.joins[j];
                const std::size_t q = join.neighbour;
                if (join.same_direction && p < q) {
                    ++part.same_direction_edges;
                    part.first_same_direction_polygon =
                        std::min(part.first_same_direction_polygon, p);
                    part.same_direction_polygons.insert(part.same_direction_polygons.end(), {p, q});
                }
                // To agree, neighbours go along their edge in opposite directions.
                const bool wanted = turn_[p] != join.same_direction;
                if (part_of_[q] == none) {
                    part_of_[q] = number;
                    turn_[q] = wanted;
                    queue.push_back(q);
                } else if (turn_[q] != wanted) {
                    part.can_agree = false;
                }
            }
        }
        std::sort(part.polygons.begin(), part.polygons.end());
        std::vector<std::size_t> &at_edges = part.same_direction_polygons;
        std::sort(at_edges.begin(), at_edges.end());
        at_edges.erase(std::unique(at_edges.begin(), at_edges.end()), at_edges.end());
        return part;
    }

    const Outlines &outlines_;
    const Graph &graph_;
    std::vector<std::size_t> part_of_;
    std::vector<bool> turn_;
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
        result.closed = false;
    }
    result.volume = -counter_clockwise / 6;
    return result;
}

bool judged(const VolumeAndSurface &v) {
    const double ratio = v.closed ? closed_volume_ratio : open_volume_ratio;
    return std::abs(v.volume) > ratio * std::pow(v.surface, 1.5);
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
            part.first_inconsistent_polygon = walked.first_same_direction_polygon;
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
