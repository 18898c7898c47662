#include "plgfit/plgfit.hpp"

#include "plgfit/cleaning.hpp"
#include "plgfit/command_line.hpp"
#include "plgfit/object_checks.hpp"
#include "plgfit/reduction.hpp"
#include "plgfit/report.hpp"

#include "plg/command_line.hpp"
#include "plg/object_writer.hpp"
#include "plg/orientation.hpp"
#include "plg/plg_reader.hpp"

#include <algorithm>
#include <cmath>

namespace plgfit {

namespace {

constexpr const char *input_name = "(standard input)";

constexpr plg::FilterUsage usage{"plgfit", "PLG objects", "plgfit [options] < in.plg > out.plg",
                                 ""};

[[noreturn]] void fail_unreadable(std::int64_t line, const std::string &reason) {
    plg::fail(status_unreadable,
              std::string(input_name) + ':' + std::to_string(line) + ": " + reason + '\n');
}

// Every object of the input, each one sound; nothing is written before all are read.
std::vector<plg::Object> read_objects(plg::TextReader &in) {
    std::vector<plg::Object> objects;
    try {
        objects = plg::read_plg_strictly(in);
    } catch (const plg::PlgReadError &e) {
        fail_unreadable(e.line(), e.what());
    }
    for (const plg::Object &object : objects)
        if (std::optional<Fault> fault = first_fault(object))
            fail_unreadable(fault->line, fault->text);
    return objects;
}

// The budget for an object of `polygons` polygons as read.
Budget budget_for(const Options &options, std::size_t polygons) {
    Budget budget;
    if (options.polygons)
        budget.polygons = static_cast<std::size_t>(*options.polygons);
    if (options.ratio) {
        const double share = std::floor(*options.ratio * static_cast<double>(polygons));
        const std::size_t allowed = std::max<std::size_t>(1, static_cast<std::size_t>(share));
        budget.polygons = std::min(budget.polygons.value_or(allowed), allowed);
    }
    if (options.error)
        budget.error = *options.error;
    budget.keep_seams = options.keep_seams;
    return budget;
}

// Which polygons to reverse: those that turn their part outward, then all of
// them once more for --flip.
std::vector<bool> turns_of(const plg::Object &object, const Options &options,
                           ObjectReport &report) {
    std::vector<bool> reversed(object.polygons.size(), false);
    if (!options.keep_winding) {
        plg::Orientation orientation = plg::orient_outward(object);
        reversed = std::move(orientation.reversed);
        report.unoriented_parts = orientation.unoriented_parts;
    }
    if (options.flip)
        reversed.flip();
    return reversed;
}

// Reduces the object as the options ask. The simplifier takes the polygons
// before they are turned: it needs the polygons of a part to agree, as those
// of real objects almost always do, not to face outward, and the polygons
// kept are turned at a fraction of the cost of turning all of them.
void reduce(plg::Object &object, const Options &options, std::size_t polygons_read,
            ObjectReport &report) {
    const Budget budget = budget_for(options, polygons_read);
    if (std::optional<Reduction> reduction = reduce_object(object, budget)) {
        object = std::move(reduction->object);
        // Vertices at one place can make a triangle of one or two places.
        drop_degenerate_polygons(object);
        report.error = reduction->error;
        report.seams_moved = reduction->seams_moved;
    }
    if (budget.polygons && object.polygons.size() > *budget.polygons)
        report.missed_budget = budget.polygons;
    report.error_bound = options.error.has_value();
    report.keep_seams = options.keep_seams;
}

plg::Object fitted(plg::Object object, const Options &options, ObjectReport &report) {
    const std::size_t polygons_read = object.polygons.size();
    object.vertex_lines.clear(); // they stop matching once vertices are dropped
    report.dropped = drop_degenerate_polygons(object);
    // The object's size, against which a reduction's error is measured, is
    // that of the vertices its polygons use.
    drop_unused_vertices(object);
    if (options.reduces())
        reduce(object, options, polygons_read, report);
    report.turned = reverse_polygons(object, turns_of(object, options, report));
    drop_unused_vertices(object);
    return object;
}

// Integer coordinates are written as they are; the codes in hexadecimal.
constexpr plg::ObjectStyle fitted_style{.code_form = plg::CodeForm::hexadecimal,
                                        .scaling = {},
                                        .status_out_of_range = status_unreadable,
                                        .stream = plg::RunFailure::named_error,
                                        .message_lead = "",
                                        .counts_collapsed_polygons = false};

void write_object(plg::TextWriter &out, const plg::Object &object) {
    plg::ObjectWriter writer(out, fitted_style, object.name,
                             plg::ObjectCounts{static_cast<std::int64_t>(object.vertices.size()),
                                               static_cast<std::int64_t>(object.polygons.size())});
    for (const plg::Vertex &v : object.vertices)
        writer.vertex(v.x, v.y, v.z);
    std::vector<plg::VertexIndex> indices;
    for (const plg::Polygon &polygon : object.polygons) {
        indices.clear();
        for (std::int64_t index : object.indices_of(polygon))
            indices.push_back(static_cast<plg::VertexIndex>(index));
        writer.polygon(polygon.code, indices);
    }
}

} // namespace

void run_plgfit(const plg::Arguments &args, plg::Streams streams) {
    const Options options = parse_command_line(args);
    if (options.action == Options::Action::help)
        return write_usage(streams.out);
    if (options.action == Options::Action::version)
        return plg::write_version(streams.out, tool.name);
    plg::begin_filter(streams, usage);
    for (plg::Object &object : read_objects(streams.in)) {
        ObjectReport report;
        report.name = object.name;
        report.polygons_before = object.polygons.size();
        report.vertices_before = object.vertices.size();
        const plg::Object result = fitted(std::move(object), options, report);
        write_object(streams.out, result);
        report.polygons_after = result.polygons.size();
        report.vertices_after = result.vertices.size();
        write_report(streams.err, report);
    }
}

} // namespace plgfit
