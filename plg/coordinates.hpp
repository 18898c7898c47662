// Real coordinates to the integer coordinates of PLG. A single-precision value
// times a single-precision scale is exact in double, so the product is formed
// there and never rounded back to single precision.
#pragma once

#include <cstdint>

namespace plg {

enum class Rounding {
    down,        // toward minus infinity
    toward_zero, // the fraction dropped
};

// How a tool makes a real coordinate an integer: v × factor / divisor, rounded.
struct Scaling {
    double factor = 1;
    double divisor = 1;
    Rounding rounding = Rounding::down;

    double scaled(double v) const {
        v *= factor;
        return divisor == 1 ? v : v / divisor;
    }

    // The integer of a scaled value; false when it is not finite or does not
    // fit a signed 32-bit integer.
    bool to_int32(double v, std::int32_t &integer) const {
        if (rounding == Rounding::toward_zero) {
            if (!(v > -2147483649.0 && v < 2147483648.0))
                return false;
            integer = static_cast<std::int32_t>(static_cast<std::int64_t>(v));
            return true;
        }
        // The floor fits exactly when v does, below 2^31; NaN fails both comparisons.
        if (!(v >= -2147483648.0 && v < 2147483648.0))
            return false;
        const auto toward_zero = static_cast<std::int64_t>(v);
        integer = static_cast<std::int32_t>(static_cast<double>(toward_zero) > v ? toward_zero - 1
                                                                                 : toward_zero);
        return true;
    }
};

} // namespace plg
