// The line plgfit writes to standard error for each object it fits.
#pragma once

#include "plg/text_output.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace plgfit {

struct ObjectReport {
    std::string name;
    std::size_t polygons_before = 0, vertices_before = 0;
    std::size_t polygons_after = 0, vertices_after = 0;
    std::size_t turned = 0, dropped = 0, unoriented_parts = 0;
    double error = 0; // of the reduction, relative to the object's size
    bool seams_moved = false;
    // The budget, when the object is left with more polygons than it allows.
    std::optional<std::size_t> missed_budget;
    bool error_bound = false; // an error bound was given
    bool keep_seams = false;  // the borders between codes were not to move
};

// "plgfit: NAME: P polygons, V vertices -> P' polygons, V' vertices; T turned,
// D dropped, U parts unoriented, error E", and what became of the budget.
void write_report(plg::TextWriter &err, const ObjectReport &report);

} // namespace plgfit
