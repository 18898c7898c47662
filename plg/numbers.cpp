#include "plg/numbers.hpp"

#include <limits>

namespace plg::detail {

namespace {

// The power of ten of the first significant digit of an unsigned decimal text
// (mantissa and exponent), saturated far beyond any floating-point range.
long long leading_decimal_exponent(std::string_view text) {
    long long position = 0; // place of the first significant digit, relative to the point
    bool seen_point = false, seen_significant = false;
    long long integer_digits = 0, leading_fraction_zeros = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        char c = text[i];
        if (c == '.') {
            seen_point = true;
        } else if (!seen_point) {
            if (seen_significant || c != '0') {
                seen_significant = true;
                ++integer_digits;
            }
        } else if (!seen_significant) {
            if (c == '0')
                ++leading_fraction_zeros;
            else
                seen_significant = true;
        }
    }
    position = integer_digits > 0 ? integer_digits - 1 : -(leading_fraction_zeros + 1);
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size(); ++i)
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    return position + exponent;
}

} // namespace

template <class Real> Real out_of_range_value(std::string_view text) {
    return leading_decimal_exponent(text) > 0 ? std::numeric_limits<Real>::infinity() : Real{0};
}

template float out_of_range_value<float>(std::string_view);
template double out_of_range_value<double>(std::string_view);

} // namespace plg::detail
