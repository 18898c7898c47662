// Which way the polygons of an object face, part by part.
//
// A polygon's front is the side from which its vertices go round clockwise,
// with y up in a right-handed frame: the rule the whole suite writes by and
// the viewer draws by. Polygons that share an edge agree when they go along
// it in opposite directions; a part is a set of polygons joined by such
// shared edges, each shared by exactly two polygons. Vertices at the same
// place count as one, so an object whose seams were never welded still holds
// together.
//
// Whether a part faces outward is judged by the volume it encloses, taken as
// if its holes were closed (each hole capped from the middle of its rim):
// real objects are rarely closed. A part whose volume is too small to tell,
// both beside its surface and beside its holes (an open sheet, a polygon with
// its reversed twin), is not judged; a thin shell with small holes (a wing
// open at its root) is.
#pragma once

#include "plg/plg_object.hpp"

#include <cstddef>
#include <vector>

namespace plg {

enum class Facing {
    outward,
    inward,
    undecided,    // too flat or too open to tell
    inconsistent, // some shared edge is gone along the same way by both its polygons
};

struct WindingPart {
    // The object's polygons in the part (numbers into `Object::polygons`), in order.
    std::vector<std::size_t> polygons;
    // Shared edges that both their polygons go along in the same direction.
    std::size_t inconsistent_edges = 0;
    // The first polygon of the part at such an edge.
    std::size_t first_inconsistent_polygon = 0;
    // Every polygon at such an edge, in order.
    std::vector<std::size_t> inconsistent_polygons;
    // Edges of one polygon only: the rims of its holes.
    std::size_t open_edges = 0;
    // The volume enclosed with the holes closed, positive when the fronts
    // face out; only meaningful when the part is consistent.
    double volume = 0;
    Facing facing = Facing::undecided;
};

struct WindingAnalysis {
    std::vector<WindingPart> parts;
    // Edges of three polygons or more (or met twice by one polygon): they join
    // nothing, and the parts meet there without agreeing or disagreeing.
    std::size_t non_manifold_edges = 0;
    // Polygons left out: an index that names no vertex, or fewer than three
    // distinct places.
    std::size_t degenerate_polygons = 0;
};

// The parts of an object as its polygons stand.
WindingAnalysis analyse_winding(const Object &object);

// How to turn an object's polygons so that each part agrees with itself and
// faces outward.
struct Orientation {
    // For each polygon of the object: its vertex order is to be reversed.
    std::vector<bool> reversed;
    std::size_t turned = 0; // polygons to reverse
    std::size_t parts = 0;
    // Parts whose polygons cannot all agree (a one-sided strip): left as they are.
    std::size_t unoriented_parts = 0;
    // Parts too flat or open to judge: made to agree with as few turns as
    // possible, so that one that agrees already keeps its order.
    std::size_t undecided_parts = 0;
};

Orientation orient_outward(const Object &object);

} // namespace plg
