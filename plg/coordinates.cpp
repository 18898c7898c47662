/*
 * Raises the out-of-range coordinate error, which keeps the offending value beside a fixed
 * message.
 */
#include "plg/coordinates.hpp"

namespace plg {

CoordinateRangeError::CoordinateRangeError(double value)
    : std::runtime_error("coordinate out of range"), value_(value) {}

void throw_coordinate_range_error(double value) { throw CoordinateRangeError(value); }

} // namespace plg
