// A uniform grid of cubic cells, hashed, over the kept vertices. A vertex's
// candidates are the kept vertices in every cell that the box of the weld
// distance (with a margin) around it touches: its own cell and those of its
// neighbours on the sides it lies near. The cells are more than twice the
// distance wide, so that is at most 2x2x2 of the 3x3x3 neighbourhood.
#pragma once

#include "jointex/weld.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace jointex {

class CellIndex {
  public:
    // An index for up to `capacity` kept vertices; null when memory is short.
    // `threshold` must be above 0.
    static std::unique_ptr<CellIndex> create(std::size_t capacity, float threshold);

    // The smallest number of a kept vertex that passes the weld test against
    // `p`, or -1 when none does.
    int first_passing(const Point &p, const Point *kept, float threshold) const;
    // Adds kept vertex `number`; numbers come in increasing order.
    void insert(const Point &p, int number);

  private:
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key &) const = default;
    };
    struct Cell {
        Key key;
        int first = -1; // -1: the slot is free
        int last = -1;
    };

    CellIndex(double reach, double cell_size, std::size_t slots, std::unique_ptr<Cell[]> cells,
              std::unique_ptr<int[]> next)
        : reach_(reach), cell_size_(cell_size), mask_(slots - 1), cells_(std::move(cells)),
          next_(std::move(next)) {}

    std::int64_t cell_number(double v) const;
    Key cell_of(const Point &p) const;
    std::size_t slot_of(const Key &key) const;

    double reach_;
    double cell_size_;
    std::size_t mask_;
    std::unique_ptr<Cell[]> cells_;
    std::unique_ptr<int[]> next_; // the next kept vertex in the same cell, or -1
};

} // namespace jointex
