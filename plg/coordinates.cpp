#include "plg/coordinates.hpp"

#include <cmath>
#include <string>

namespace plg {

CoordinateRangeError::CoordinateRangeError(double value)
    : std::runtime_error("coordinate out of range"), value_(value) {}

namespace {
std::int32_t checked_int32(double integral, double original) {
    // NaN fails both comparisons.
    if (!(integral >= -2147483648.0 && integral <= 2147483647.0))
        throw CoordinateRangeError(original);
    return static_cast<std::int32_t>(integral);
}
} // namespace

std::int32_t floor_to_int32(double v) { return checked_int32(std::floor(v), v); }

std::int32_t truncate_to_int32(double v) { return checked_int32(std::trunc(v), v); }

} // namespace plg
