// Real coordinates to the integer coordinates of PLG. The product of a
// single-precision value and a single-precision scale is exact in double, so it
// is formed there and never rounded back to single precision.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace plg {

// A coordinate that is not finite or does not fit a signed 32-bit integer once
// made an integer. Each tool reports it in its own words.
class CoordinateRangeError : public std::runtime_error {
  public:
    explicit CoordinateRangeError(double value);
    double value() const { return value_; }

  private:
    double value_;
};

// The largest integer not above v; throws CoordinateRangeError when it does not fit.
std::int32_t floor_to_int32(double v);
// v with its fraction dropped (toward zero); throws CoordinateRangeError when it does not fit.
std::int32_t truncate_to_int32(double v);

inline double exact_product(float value, float scale) {
    return static_cast<double>(value) * static_cast<double>(scale);
}
// value × scale, rounded down (toward minus infinity).
inline std::int32_t scale_down(float value, float scale) {
    return floor_to_int32(exact_product(value, scale));
}
// value × scale, truncated toward zero.
inline std::int32_t scale_toward_zero(float value, float scale) {
    return truncate_to_int32(exact_product(value, scale));
}

} // namespace plg
