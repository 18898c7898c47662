/*
 * Finds the first fault of an object and pairs its text with the line to report. The header counts
 * are checked first, then each polygon in turn, and the search stops at the first fault.
 */
#include "plgfit/object_checks.hpp"

#include "plg/object_faults.hpp"

#include <cstddef>

namespace plgfit {

namespace {

std::optional<Fault> polygon_fault(const plg::Object &object, std::size_t number) {
    const std::int64_t line = object.polygons[number].line;
    // A wrong index count is reported before any bad index of the same polygon.
    if (std::optional<std::string> fault = plg::index_count_fault(object, number))
        return Fault{line, std::move(*fault)};
    for (std::int64_t index : object.indices_of(object.polygons[number]))
        if (!plg::names_a_vertex_of(object, index))
            return Fault{line, plg::index_fault(object, number, index)};
    return std::nullopt;
}

} // namespace

std::optional<Fault> first_fault(const plg::Object &object) {
    // Both counts are checked before the loop begins, and the vertex count wins if both are wrong.
    // The list's elements are const, so the loop copies each one to be able to move its text out.
    for (auto fault : {plg::vertex_count_fault(object), plg::polygon_count_fault(object)})
        if (fault)
            return Fault{object.header_line, std::move(*fault)};
    for (std::size_t p = 0; p < object.polygons.size(); ++p)
        if (std::optional<Fault> fault = polygon_fault(object, p))
            return fault;
    return std::nullopt;
}

} // namespace plgfit
