/*
 * Numbers each vertex by the first kept vertex it passes the weld test against, or keeps it under
 * the next free number. VertexWelder scans the kept table while that is small, then searches
 * through a CellIndex, which must be told of each vertex kept. The linear scan at the end does
 * without the class.
 */
#include "jointex/weld.hpp"

#include "jointex/cell_index.hpp"

#include <algorithm>

namespace jointex {

// The negated comparison makes a NaN threshold count as merging nothing, as 0 does.
VertexWelder::VertexWelder(Point *kept_table, std::size_t capacity, float threshold)
    : kept_(kept_table), capacity_(capacity), threshold_(threshold),
      nothing_merges_(!(threshold > 0)) {}

VertexWelder::~VertexWelder() = default;

int VertexWelder::weld(const Point &p) {
    if (nothing_merges_)
        return keep(p);
    const int found = index_ ? index_->first_passing(p) : first_passing_by_scan(p);
    return found >= 0 ? found : keep(p);
}

// The caller welds at most `capacity` vertices, each kept at most once, so
// the table never overflows.
int VertexWelder::keep(const Point &p) {
    const std::size_t number = unique_count_++;
    kept_[number] = p;
    if (index_)
        index_->insert(static_cast<int>(number));
    else if (unique_count_ > scan_limit && !index_unavailable_ && !nothing_merges_ && !scan_only)
        start_index();
    return static_cast<int>(number);
}

void VertexWelder::start_index() {
    index_ = CellIndex::create(kept_, capacity_, threshold_);
    // Without an index this flag stops keep from trying again at each further vertex.
    index_unavailable_ = index_ == nullptr;
    // The vertex just kept is already counted, so this loop enters it too.
    for (std::size_t k = 0; index_ && k < unique_count_; ++k)
        index_->insert(static_cast<int>(k));
}

// The tests are counted once the scan is over, so that counting costs the
// scan nothing: the benchmarks time it as the plain way to weld.
int VertexWelder::first_passing_by_scan(const Point &p) {
    std::size_t j = 0;
    while (j < unique_count_ && !passes_weld_test(kept_[j], p, threshold_))
        ++j;
    // A hit at j = 2 took three tests; a miss among five took five.
    scan_tests_ += j < unique_count_ ? j + 1 : j;
    return j < unique_count_ ? static_cast<int>(j) : -1;
}

std::size_t VertexWelder::weld_tests() const {
    return scan_tests_ + (index_ ? index_->weld_tests() : 0);
}

WeldResult weld_vertices(std::span<const Point> input, float threshold) {
    WeldResult result;
    result.index_map.reserve(input.size());
    // Sized for no merges at all; entries from unique_count() on stay unset and must not be read.
    std::unique_ptr<Point[]> table(new Point[input.size()]);
    VertexWelder welder(table.get(), input.size(), threshold);
    for (const Point &p : input)
        result.index_map.push_back(welder.weld(p));
    result.kept.assign(table.get(), table.get() + welder.unique_count());
    return result;
}

// With threshold 1 and x at 0, 0.9 and 1.8, the map is 0, 0, 1: 0.9 was not kept, so 1.8 meets
// only 0.
WeldResult weld_by_linear_scan(std::span<const Point> input, float threshold) {
    WeldResult result;
    result.kept.reserve(input.size());
    for (const Point &p : input) {
        int found = -1;
        for (std::size_t j = 0; j < result.kept.size() && found < 0; ++j)
            if (passes_weld_test(result.kept[j], p, threshold))
                found = static_cast<int>(j);
        if (found < 0) {
            found = static_cast<int>(result.kept.size());
            result.kept.push_back(p);
        }
        result.index_map.push_back(found);
    }
    return result;
}

} // namespace jointex
