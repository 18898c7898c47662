#include "jointex/cell_index.hpp"

#include <cmath>
#include <new>

namespace jointex {

namespace {

// Why the cells are 1% wider than the distance D = sqrt(threshold): a pair that
// passes has every rounded per-axis difference below D (each square alone is at
// most the sum), and the exact difference exceeds the rounded one by at most
// 2^-23 of it. The cell numbers are x / cell_size rounded to double, off by at
// most 2^-53 of their size; while they stay within 2^40 that is below 2^-12,
// so a passing pair's cell numbers, less than 0.991 apart before rounding,
// differ by at most 1 on each axis.
constexpr double cell_margin = 1.01;
// Cell numbers are clamped here. Clamping keeps their order and never widens a
// gap, and two vertices beyond it on the same side share the end cell, so the
// neighbourhood still holds every passing pair; only the speed suffers when
// the distance is tiny against the coordinates.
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
    // With an infinite threshold the cells are infinite too: every finite
    // vertex falls into cell 0 and the index degrades to testing them all.
    const double cell_size = std::sqrt(static_cast<double>(threshold)) * cell_margin;
    const std::size_t slots = slots_for(capacity);
    std::unique_ptr<Cell[]> cells(new (std::nothrow) Cell[slots]);
    std::unique_ptr<int[]> next(new (std::nothrow) int[capacity > 0 ? capacity : 1]);
    if (!cells || !next)
        return nullptr;
    return std::unique_ptr<CellIndex>(
        new (std::nothrow) CellIndex(cell_size, slots, std::move(cells), std::move(next)));
}

std::int64_t CellIndex::cell_number(float coordinate) const {
    double n = std::floor(static_cast<double>(coordinate) / cell_size_);
    if (n > cell_number_limit)
        n = cell_number_limit;
    if (n < -cell_number_limit)
        n = -cell_number_limit;
    return static_cast<std::int64_t>(n);
}

std::size_t CellIndex::slot_of(const Key &key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15u ^
                      static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Fu ^
                      static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9u;
    h ^= h >> 32;
    std::size_t slot = static_cast<std::size_t>(h) & mask_;
    while (cells_[slot].first >= 0 && !(cells_[slot].key == key))
        slot = (slot + 1) & mask_;
    return slot;
}

int CellIndex::first_passing(const Point &p, const Point *kept, float threshold) const {
    // A vertex with a coordinate that is not finite never passes (its
    // difference is infinite or NaN), and such kept vertices are not indexed.
    if (!is_finite(p))
        return -1;
    const Key centre{cell_number(p.x), cell_number(p.y), cell_number(p.z)};
    int best = -1;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const Cell &cell = cells_[slot_of({centre.x + dx, centre.y + dy, centre.z + dz})];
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
    const Key key{cell_number(p.x), cell_number(p.y), cell_number(p.z)};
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
