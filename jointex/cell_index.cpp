#include "jointex/cell_index.hpp"

#include <cmath>
#include <new>

namespace jointex {

namespace {

// A kept vertex that passes against p lies, on each axis, less than D(1 + 2^-22)
// from it (D = sqrt(threshold)): no single square exceeds the sum, and the
// exact difference exceeds its single-precision rounding by at most 2^-23 of
// it. The reach is a little more than that; every passing kept vertex lies
// inside the box of the reach around p.
constexpr double reach_margin = 1.01;
// Cells twice as wide as the reach: a box of the reach then touches at most
// two cells on each axis, eight in all, where a cell only as wide as the
// distance would need the whole 3x3x3 neighbourhood.
constexpr double cells_per_reach = 0.5;
// Cell numbers are clamped here. Which cells to search is decided through the
// same monotone mapping as where vertices are filed, so clamping costs speed
// (when the distance is tiny against the coordinates), never a vertex.
constexpr double cell_number_limit = 1099511627776.0; // 2^40

bool is_finite(const Point &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::size_t slots_for(std::size_t capacity) {
    std::size_t slots = 16;
    while (slots < 2 * capacity)
        slots *= 2;
    return slots;
}

} // namespace

std::unique_ptr<CellIndex> CellIndex::create(std::size_t capacity, float threshold) {
    const double reach = std::sqrt(static_cast<double>(threshold)) * reach_margin;
    const double cell_size = reach / cells_per_reach;
    if (!(cell_size > 0)) // nothing can merge: there is nothing to index
        return nullptr;
    const std::size_t slots = slots_for(capacity);
    std::unique_ptr<Cell[]> cells(new (std::nothrow) Cell[slots]);
    std::unique_ptr<int[]> next(new (std::nothrow) int[capacity > 0 ? capacity : 1]);
    if (!cells || !next)
        return nullptr;
    return std::unique_ptr<CellIndex>(
        new (std::nothrow) CellIndex(reach, cell_size, slots, std::move(cells), std::move(next)));
}

// Monotone in v: rounding a quotient by a positive number, flooring and
// clamping all keep the order. With an infinite threshold the cells are
// infinite and every finite vertex lies in cell 0.
std::int64_t CellIndex::cell_number(double v) const {
    if (std::isinf(cell_size_))
        return 0;
    double n = std::floor(v / cell_size_);
    if (n > cell_number_limit)
        n = cell_number_limit;
    if (n < -cell_number_limit)
        n = -cell_number_limit;
    return static_cast<std::int64_t>(n);
}

CellIndex::Key CellIndex::cell_of(const Point &p) const {
    return {cell_number(p.x), cell_number(p.y), cell_number(p.z)};
}

std::size_t CellIndex::slot_of(const Key &key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15u ^
                      static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Fu ^
                      static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9u;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 32;
    std::size_t slot = static_cast<std::size_t>(h) & mask_;
    while (cells_[slot].first >= 0 && !(cells_[slot].key == key))
        slot = (slot + 1) & mask_;
    return slot;
}

int CellIndex::first_passing(const Point &p, const Point *kept, float threshold) const {
    // A vertex with a coordinate that is not finite never passes (some
    // difference is infinite or NaN), and such kept vertices are not filed.
    if (!is_finite(p))
        return -1;
    // x - reach < kx implies round(x - reach) <= kx, as kx is a double: the
    // cells from that of p - reach to that of p + reach hold every candidate.
    const Key lo{cell_number(p.x - reach_), cell_number(p.y - reach_), cell_number(p.z - reach_)};
    const Key hi{cell_number(p.x + reach_), cell_number(p.y + reach_), cell_number(p.z + reach_)};
    int best = -1;
    for (std::int64_t x = lo.x; x <= hi.x; ++x)
        for (std::int64_t y = lo.y; y <= hi.y; ++y)
            for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                const Cell &cell = cells_[slot_of({x, y, z})];
                // Each cell lists its vertices in kept order: its first that
                // passes is its smallest, and none after `best` can win.
                for (int k = cell.first; k >= 0 && (best < 0 || k < best); k = next_[k])
                    if (passes_weld_test(kept[k], p, threshold)) {
                        best = k;
                        break;
                    }
            }
    return best;
}

void CellIndex::insert(const Point &p, int number) {
    if (!is_finite(p))
        return;
    const Key key = cell_of(p);
    Cell &cell = cells_[slot_of(key)];
    next_[number] = -1;
    if (cell.first < 0) {
        cell.key = key;
        cell.first = number;
    } else {
        next_[cell.last] = number;
    }
    cell.last = number;
}

} // namespace jointex
