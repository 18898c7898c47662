#include "jointex/cell_index.hpp"

#include <bit>
#include <cmath>
#include <limits>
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

// From 2^52 on every double is an integer, and from 2^53 on not every
// integer is a double.
constexpr double all_integers_below = 9007199254740992.0;         // 2^53
constexpr double every_double_integral_from = 4503599627370496.0; // 2^52

bool is_finite(const Point &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Twice as many slots as vertices, so that a free slot is never far.
std::size_t slots_for(std::size_t capacity) {
    std::size_t slots = 16;
    while (slots < 2 * capacity)
        slots *= 2;
    return slots;
}

// The largest integer not above a finite v, as a double; +0 for 0 and -0, so
// that equal cell numbers have equal bits.
double floor_of(double v) {
    if (!(std::fabs(v) < every_double_integral_from))
        return v;
    const double toward_zero = static_cast<double>(static_cast<std::int64_t>(v));
    return toward_zero > v ? toward_zero - 1 : toward_zero;
}

// The next cell number above n: every integer that a double can hold is a
// cell number, so beyond 2^53 that is the next double.
double next_cell_number(double n) {
    return std::fabs(n) < all_integers_below
               ? n + 1
               : std::nextafter(n, std::numeric_limits<double>::infinity());
}

// What the hash mixes for a cell number: the integer itself where it fits 62
// bits (the bits of small integral doubles differ only in their top bits),
// else its bits.
std::uint64_t hash_input(double n) {
    constexpr double fits_int64 = 4611686018427387904.0; // 2^62
    return std::fabs(n) < fits_int64 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(n))
                                     : std::bit_cast<std::uint64_t>(n);
}

} // namespace

std::unique_ptr<CellIndex> CellIndex::create(const Point *kept, std::size_t capacity,
                                             float threshold) {
    const double reach = std::sqrt(static_cast<double>(threshold)) * reach_margin;
    const double cell_size = reach / cells_per_reach;
    if (!(cell_size > 0)) // nothing can merge: there is nothing to index
        return nullptr;
    const std::size_t vertices = capacity > 0 ? capacity : 1;
    if (vertices > std::numeric_limits<std::uint32_t>::max() - 1)
        return nullptr;
    std::unique_ptr<CellIndex> index(new (std::nothrow) CellIndex(kept, threshold));
    if (!index)
        return nullptr;
    index->reach_ = reach;
    // With an infinite threshold the cells are infinite and every finite
    // vertex lies in cell 0.
    index->cells_per_unit_ = std::isinf(cell_size) ? 0.0 : 1.0 / cell_size;
    const std::size_t slots = slots_for(vertices);
    index->mask_ = slots - 1;
    const auto number_bits = std::bit_width(static_cast<std::uint32_t>(vertices));
    index->number_mask_ = number_bits >= 32 ? ~0u : (1u << number_bits) - 1;
    // Zeroed memory is a table of free slots, which the system hands out
    // without writing it.
    index->slots_.reset(static_cast<std::uint32_t *>(std::calloc(slots, sizeof(std::uint32_t))));
    if (!index->slots_)
        return nullptr;
    return index;
}

// floor(v / cell size), computed as floor(v × (1 / cell size)) and kept in a
// double, whole: no cell number is clamped, however small the cells against
// the coordinates, so vertices far apart never share a cell. The mapping is
// monotone in v (a product with a positive number and flooring both keep the
// order), and vertices are filed and looked for through the same mapping.
double CellIndex::cell_number(double v) const {
    if (cells_per_unit_ == 0)
        return 0;
    return floor_of(v * cells_per_unit_);
}

// A cell's hash mixes one term per axis, so that the cells around a vertex
// cost a term for each of their numbers on each axis and one mix each.
constexpr std::uint64_t axis_factors[3] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu,
                                           0x165667B19E3779F9u};

CellIndex::Home CellIndex::home_of(std::uint64_t terms) const {
    std::uint64_t h = terms;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 32;
    return {static_cast<std::size_t>(h) & mask_,
            static_cast<std::uint32_t>(h >> 32) & ~number_mask_};
}

CellIndex::Home CellIndex::home_of(const Cell &cell) const {
    return home_of(hash_input(cell.x) * axis_factors[0] ^ hash_input(cell.y) * axis_factors[1] ^
                   hash_input(cell.z) * axis_factors[2]);
}

// The vertices of a cell lie in the run of occupied slots from its home slot
// on, mixed with those of other cells: every vertex was put into the first
// free slot from its home, and no slot is ever freed. The tag passes over
// most of the others; a vertex of another cell with the same tag is tested
// too, which does no harm, as the smallest passing vertex wins wherever it
// was found.
inline int CellIndex::first_passing_in(const Home &home, const Point &p, int best) {
    for (std::size_t slot = home.slot;; slot = (slot + 1) & mask_) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0)
            return best;
        if ((entry & ~number_mask_) != home.tag)
            continue;
        const int k = static_cast<int>((entry & number_mask_) - 1);
        if (best >= 0 && k > best)
            continue;
        ++tests_;
        if (passes_weld_test(kept_[k], p, threshold_))
            best = k;
    }
}

int CellIndex::first_passing(const Point &p) {
    // A vertex with a coordinate that is not finite never passes (some
    // difference is infinite or NaN), and such kept vertices are not filed.
    if (!is_finite(p))
        return -1;
    // x - reach < kx implies round(x - reach) <= kx, as kx is a double: the
    // cells from that of p - reach to that of p + reach hold every candidate.
    const double lo_x = cell_number(p.x - reach_), hi_x = cell_number(p.x + reach_);
    const double lo_y = cell_number(p.y - reach_), hi_y = cell_number(p.y + reach_);
    const double lo_z = cell_number(p.z - reach_), hi_z = cell_number(p.z + reach_);
    int best = -1;
    // One or two cells on each axis, as nearly always (the box of the reach
    // is as wide as a cell; rounding can only rarely widen it): the hash
    // terms of their numbers are formed once, and the home slots of all the
    // cells are asked of memory before any is searched, so that the cache
    // misses overlap.
    const double lo[3] = {lo_x, lo_y, lo_z}, hi[3] = {hi_x, hi_y, hi_z};
    std::uint64_t terms[3][2];
    int counts[3];
    bool few = true;
    for (int axis = 0; axis < 3; ++axis) {
        counts[axis] = hi[axis] == lo[axis] ? 1 : 2;
        few = few && (counts[axis] == 1 || next_cell_number(lo[axis]) == hi[axis]);
        terms[axis][0] = hash_input(lo[axis]) * axis_factors[axis];
        terms[axis][1] = hash_input(hi[axis]) * axis_factors[axis];
    }
    if (few) {
        Home homes[8];
        int count = 0;
        for (int i = 0; i < counts[0]; ++i)
            for (int j = 0; j < counts[1]; ++j)
                for (int k = 0; k < counts[2]; ++k) {
                    homes[count] = home_of(terms[0][i] ^ terms[1][j] ^ terms[2][k]);
                    __builtin_prefetch(&slots_[homes[count++].slot]);
                }
        for (int i = 0; i < count; ++i)
            best = first_passing_in(homes[i], p, best);
        return best;
    }
    for (double x = lo_x; x <= hi_x; x = next_cell_number(x))
        for (double y = lo_y; y <= hi_y; y = next_cell_number(y))
            for (double z = lo_z; z <= hi_z; z = next_cell_number(z))
                best = first_passing_in(home_of({x, y, z}), p, best);
    return best;
}

void CellIndex::insert(int number) {
    const Point &p = kept_[number];
    if (!is_finite(p))
        return;
    const Home home = home_of({cell_number(p.x), cell_number(p.y), cell_number(p.z)});
    std::size_t slot = home.slot;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask_;
    slots_[slot] = home.tag | (static_cast<std::uint32_t>(number) + 1);
}

} // namespace jointex
