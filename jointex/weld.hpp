// Welding: each vertex becomes the first kept vertex, in the order kept, that
// passes the weld test against it, or is kept itself when none passes. A kept
// vertex never moves. A spatial index finds the candidates; the result is
// always exactly that of testing every kept vertex in turn.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace jointex {

struct Point {
    float x, y, z;
};

// The weld threshold of a distance: its square, rounded to single precision.
// A negative distance welds like its magnitude.
inline float weld_threshold(float distance) {
    return static_cast<float>(static_cast<double>(distance) * static_cast<double>(distance));
}

// The per-axis differences are rounded to single precision, their squares
// summed in double, and the sum must lie strictly below the threshold. A
// threshold of 0 or NaN, or a difference that is not finite, never passes.
inline bool passes_weld_test(const Point &kept, const Point &p, float threshold) {
    const float dx = p.x - kept.x;
    const float dy = p.y - kept.y;
    const float dz = p.z - kept.z;
    const double sum =
        static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz;
    return sum < static_cast<double>(threshold);
}

class CellIndex;

class VertexWelder {
  public:
    // `kept_table` has room for `capacity` vertices, as many as will be welded.
    VertexWelder(Point *kept_table, std::size_t capacity, float threshold);
    ~VertexWelder();
    VertexWelder(const VertexWelder &) = delete;
    VertexWelder &operator=(const VertexWelder &) = delete;

    // The number of the kept vertex that `p` becomes.
    int weld(const Point &p);
    int unique_count() const { return static_cast<int>(unique_count_); }
    // True once the spatial index is in use. Until more than `scan_limit`
    // vertices are kept, testing them in turn is cheaper; the index is never
    // made when nothing can merge, and without memory for it every kept
    // vertex is tested in turn.
    bool uses_index() const { return index_ != nullptr; }
    static constexpr std::size_t scan_limit = 64;
    // How many weld tests were made in all: a measure of the work, which
    // stays near linear in the number of vertices whatever their coordinates.
    std::size_t weld_tests() const;

    // For the benchmarks, which time a whole jointex process that tests every
    // kept vertex in turn against the real one: when set, welders made from
    // then on never make an index.
    static inline bool scan_only = false;

  private:
    int keep(const Point &p);
    void start_index();
    int first_passing_by_scan(const Point &p);

    Point *kept_;
    std::size_t capacity_;
    float threshold_;
    bool nothing_merges_;
    std::size_t unique_count_ = 0;
    std::unique_ptr<CellIndex> index_;
    bool index_unavailable_ = false;
    std::size_t scan_tests_ = 0;
};

struct WeldResult {
    std::vector<Point> kept;
    std::vector<int> index_map;
};

// Welds a whole object at once.
WeldResult weld_vertices(std::span<const Point> input, float threshold);

// The same weld by its definition: every vertex tested against every kept
// vertex in turn, with no index. The welder must always give exactly this;
// tests and benchmarks compare the two.
WeldResult weld_by_linear_scan(std::span<const Point> input, float threshold);

} // namespace jointex
