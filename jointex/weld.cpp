#include "jointex/weld.hpp"

#include "jointex/cell_index.hpp"

namespace jointex {

VertexWelder::VertexWelder(Point *kept_table, std::size_t capacity, float threshold)
    : kept_(kept_table), threshold_(threshold),
      nothing_merges_(!(threshold > 0)) {
    if (!nothing_merges_)
        index_ = CellIndex::create(capacity, threshold);
}

VertexWelder::~VertexWelder() = default;

int VertexWelder::weld(const Point &p) {
    if (nothing_merges_)
        return keep(p);
    int found = index_ ? index_->first_passing(p, kept_, threshold_) : first_passing_by_scan(p);
    return found >= 0 ? found : keep(p);
}

int VertexWelder::keep(const Point &p) {
    // Never more vertices than the table was made for: the caller welds at
    // most `capacity` vertices, each kept at most once.
    int number = static_cast<int>(unique_count_);
    kept_[unique_count_++] = p;
    if (index_)
        index_->insert(p, number);
    return number;
}

int VertexWelder::first_passing_by_scan(const Point &p) const {
    for (std::size_t j = 0; j < unique_count_; ++j)
        if (passes_weld_test(kept_[j], p, threshold_))
            return static_cast<int>(j);
    return -1;
}

WeldResult weld_vertices(std::span<const Point> input, float threshold) {
    WeldResult result;
    result.kept.resize(input.size());
    result.index_map.reserve(input.size());
    VertexWelder welder(result.kept.data(), input.size(), threshold);
    for (const Point &p : input)
        result.index_map.push_back(welder.weld(p));
    result.kept.resize(static_cast<std::size_t>(welder.unique_count()));
    return result;
}

} // namespace jointex
