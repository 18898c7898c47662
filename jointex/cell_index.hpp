// A uniform grid of cubic cells, hashed, over the kept vertices. A vertex's
// candidates are the kept vertices in every cell that the box of the weld
// distance (with a margin) around it touches: its own cell and those of its
// neighbours on the sides it lies near. The cells are more than twice the
// distance wide, so that is at most 2x2x2 of the 3x3x3 neighbourhood.
//
// The hash table holds the kept vertices themselves, one slot each, filed by
// their cell: fresh memory is slow to touch, and this keeps the whole index
// to one table of 32-bit slots, twice as many as there can be kept vertices.
#pragma once

#include "jointex/weld.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace jointex {

class CellIndex {
  public:
    // An index over the kept vertices of `kept`, up to `capacity` of them;
    // null when memory is short. `threshold` must be above 0.
    static std::unique_ptr<CellIndex> create(const Point *kept, std::size_t capacity,
                                             float threshold);

    // The smallest number of a kept vertex that passes the weld test against
    // `p`, or -1 when none does.
    int first_passing(const Point &p);
    // Files kept vertex `number`.
    void insert(int number);
    // How many weld tests first_passing has made in all.
    std::size_t weld_tests() const { return tests_; }

  private:
    struct Free {
        void operator()(void *p) const { std::free(p); }
    };

    // A cell's number on each axis: an integer held in a double (see cell_number).
    struct Cell {
        double x, y, z;
    };
    // Where a cell's search starts, and the tag of its vertices' slots.
    struct Home {
        std::size_t slot;
        std::uint32_t tag;
    };

    CellIndex(const Point *kept, float threshold) : kept_(kept), threshold_(threshold) {}

    double cell_number(double v) const;
    Home home_of(std::uint64_t axis_terms) const;
    Home home_of(const Cell &cell) const;
    int first_passing_in(const Home &home, const Point &p, int best);

    const Point *kept_;
    float threshold_;
    double reach_ = 0;
    double cells_per_unit_ = 0; // 1 / the cell size; 0 makes one cell of everything
    std::size_t mask_ = 0;
    // A slot is 0 when free, else 1 + the number of a kept vertex in the bits
    // of `number_mask_`, and in the others a tag from the hash of its cell,
    // which passes over most vertices of other cells without looking at them.
    std::unique_ptr<std::uint32_t[], Free> slots_;
    std::uint32_t number_mask_ = 0;
    std::size_t tests_ = 0;
};

} // namespace jointex
