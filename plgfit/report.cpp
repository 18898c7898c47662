/*
 * Turns the figures gathered for one object into a single line of text and sends it to the given
 * writer. The counts and the error come first; remarks on moved seams and on a missed budget
 * follow when they apply, and the line break closes the line. Two small helpers supply the rounded
 * error and the reason for a missed budget.
 */
#include "plgfit/report.hpp"

#include "plg/counted.hpp"
#include "plg/object_names.hpp"

#include <charconv>

namespace plgfit {

namespace {

// Three significant digits: 0.00843, 1.2e-05, 0.
std::string short_real(double value) {
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
    // Three digits with sign and exponent fit easily in 32 characters, so the question mark is a
    // fallback that is not expected to show.
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// Why the reduction stopped above the budget, as far as it can be told.
const char *why_missed(const ObjectReport &report) {
    // The first reason that applies is the one named: with an error bound and kept seams together,
    // the bound is reported.
    if (report.error_bound)
        return "the error bound allows no fewer";
    if (report.keep_seams)
        return "the borders between surface codes allow no fewer";
    return "the simplifier finds no more to merge";
}

} // namespace

void write_report(plg::TextWriter &err, const ObjectReport &report) {
    err << "plgfit: " << plg::readable_object_name(report.name) << ": "
        << plg::counted(report.polygons_before, "polygon", "polygons") << ", "
        << plg::counted(report.vertices_before, "vertex", "vertices") << " -> "
        << plg::counted(report.polygons_after, "polygon", "polygons") << ", "
        << plg::counted(report.vertices_after, "vertex", "vertices") << "; "
        << std::to_string(report.turned) << " turned, " << std::to_string(report.dropped)
        << " dropped, " << plg::counted(report.unoriented_parts, "part", "parts")
        << " unoriented, error " << short_real(report.error);
    if (report.seams_moved)
        err << "; the borders between surface codes moved for the budget";
    if (report.missed_budget)
        err << "; over the budget of " << plg::counted(*report.missed_budget, "polygon", "polygons")
            << ": " << why_missed(report);
    err << '\n';
}

} // namespace plgfit
