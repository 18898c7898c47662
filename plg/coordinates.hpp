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

[[noreturn]] void throw_coordinate_range_error(double value);

// The largest integer not above v; throws CoordinateRangeError when it does not fit.
inline std::int32_t floor_to_int32(double v) {
    // The floor fits exactly when v does, below 2^31; NaN fails both comparisons.
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        throw_coordinate_range_error(v);
    const auto toward_zero = static_cast<std::int64_t>(v);
    return static_cast<std::int32_t>(static_cast<double>(toward_zero) > v ? toward_zero - 1
                                                                          : toward_zero);
}

// v with its fraction dropped (toward zero); throws CoordinateRangeError when it does not fit.
inline std::int32_t truncate_to_int32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw_coordinate_range_error(v);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v));
}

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
