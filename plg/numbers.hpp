// The number readers shared by the tools. Each one skips white space, reads the
// longest text that forms its kind of number and stops at the first character
// that cannot continue it. Nothing here depends on the locale. They read from
// a cursor (plg/text_cursor.hpp).
#pragma once

#include "plg/text_cursor.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

// The readers below are inlined where they are called: a reader's result,
// returned as a std::optional from a call, goes through memory in a way that
// stalls the processor for a dozen cycles, and there are millions of calls.
#if defined(__GNUC__)
#define PLG_INLINE_NUMBER_READER [[gnu::always_inline]] inline
#else
#define PLG_INLINE_NUMBER_READER inline
#endif

namespace plg {

namespace detail {

// A decimal real found at a cursor: its length, and when at most 19 digits
// make it, its value as digits × 10^exponent.
struct RealText {
    std::size_t length = 0;
    bool negative = false;
    bool exact = true; // digits and exponent hold the value
    std::uint64_t digits = 0;
    long long exponent = 0;
};

// The decimal real at the cursor: [sign] digits [. digits] or [sign] . digits,
// then an exponent only when a digit follows "e" and its sign. Length 0 when
// there is none. The digits are gathered in locals: stores into the result
// as it goes would make the compiler read the cursor again after each one.
template <class Cursor> RealText scan_real(Cursor &in) {
    std::size_t n = 0;
    int c = in.peek(n);
    const bool negative = c == '-';
    if (negative || c == '+')
        c = in.peek(++n);
    std::uint64_t digits = 0; // wraps beyond 19 digits, when it is not used
    std::size_t integer_digits = 0, fraction_digits = 0;
    for (; is_digit(c); c = in.peek(++n), ++integer_digits)
        digits = digits * 10 + static_cast<unsigned>(c - '0');
    if (c == '.')
        for (c = in.peek(++n); is_digit(c); c = in.peek(++n), ++fraction_digits)
            digits = digits * 10 + static_cast<unsigned>(c - '0');
    const std::size_t mantissa_digits = integer_digits + fraction_digits;
    if (mantissa_digits == 0)
        return RealText{};
    long long exponent = -static_cast<long long>(fraction_digits);
    if (c == 'e' || c == 'E') {
        std::size_t e = n + 1;
        bool negative_exponent = false;
        if (in.peek(e) == '+' || in.peek(e) == '-')
            negative_exponent = in.peek(e++) == '-';
        if (is_digit(in.peek(e))) {
            long long value = 0; // saturated far beyond any floating-point range
            for (int d; is_digit(d = in.peek(e)); ++e)
                if (value < 1'000'000'000)
                    value = value * 10 + (d - '0');
            exponent += negative_exponent ? -value : value;
            n = e;
        }
    }
    return {n, negative, mantissa_digits <= 19, digits, exponent};
}

// The value of a real text that from_chars found out of range: infinity when
// its magnitude is too large, zero when too small.
template <class Real> Real out_of_range_value(std::string_view text);

template <class Real> Real convert_real(std::string_view text) {
    bool negative = text.front() == '-';
    if (text.front() == '+' || negative)
        text.remove_prefix(1);
    Real value{};
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        value = out_of_range_value<Real>(text);
    return negative ? -value : value;
}

inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// True when a double lies exactly halfway between two floats, where rounding
// it once more could differ from rounding the decimal value once.
inline bool is_float_midpoint(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x1FFFFFFF) == 0x10000000;
}

// The value of a real text, correctly rounded. When the digits and the power
// of ten are both exact doubles, one multiplication or division rounds
// correctly; a float is then one more rounding away, which is still correct
// unless the double lies exactly halfway between two floats. Everything else
// goes through from_chars.
template <class Real> Real real_value(const RealText &real, std::string_view text) {
    if (real.exact && real.digits <= (std::uint64_t{1} << 53) && real.exponent >= -22 &&
        real.exponent <= 22) {
        double value = static_cast<double>(real.digits);
        value = real.exponent < 0 ? value / exact_powers_of_ten[-real.exponent]
                                  : value * exact_powers_of_ten[real.exponent];
        if (std::is_same_v<Real, double> || !is_float_midpoint(value)) {
            const Real rounded = static_cast<Real>(value);
            return real.negative ? -rounded : rounded;
        }
    }
    return convert_real<Real>(text);
}

} // namespace detail

// A real number in decimal notation, correctly rounded to Real (float or
// double), as formatted input with "%f" or "%g" reads one: no hexadecimal, no
// inf or nan. Empty when no number stands at the cursor (white space is
// still skipped). "1e" and "1.5e+" stop before the "e".
template <class Real, class Cursor>
PLG_INLINE_NUMBER_READER std::optional<Real> read_real(Cursor &in) {
    skip_space(in);
    const detail::RealText real = detail::scan_real(in);
    if (real.length == 0)
        return std::nullopt;
    Real value = detail::real_value<Real>(real, in.text(real.length));
    in.advance(real.length);
    return value;
}

namespace detail {

// The value of a hexadecimal digit, or -1.
inline int hex_digit_value(int c) {
    if (is_digit(c))
        return c - '0';
    const int lower = c | 0x20;
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

inline bool is_octal_digit(int c) { return c >= '0' && c <= '7'; }

} // namespace detail

// How an integer is written, and how strictly it is read.
struct IntegerFormat {
    // "0x" or "0X" hexadecimal, a leading "0" octal, else decimal, as strtol
    // with base 0 reads; otherwise decimal only.
    bool automatic_base = false;
    // Lenient, as "%d" and strtol read: the number ends at the first character
    // that cannot continue it ("08" reads 0, then 8), and its value wraps
    // modulo 2^64, so its low bits are always those of the number written.
    // Strict: the number must take the rest of the text, and a magnitude from
    // 2^40 up reads as 2^40, larger than any field of PLG, instead of wrapping.
    bool strict = false;
};
inline constexpr IntegerFormat decimal_integer{};
inline constexpr IntegerFormat auto_base_integer{true};
inline constexpr IntegerFormat strict_decimal_integer{false, true};
inline constexpr IntegerFormat strict_auto_base_integer{true, true};

// An integer at the cursor: white space, an optional sign, then the digits of
// the format. Empty, and the cursor back where it was, when no number stands
// there (or, strict, when more than the number does).
template <IntegerFormat format = decimal_integer, class Cursor>
PLG_INLINE_NUMBER_READER std::optional<std::int64_t> read_integer(Cursor &in) {
    constexpr std::uint64_t saturation = std::uint64_t{1} << 40;
    std::size_t n = 0;
    int c;
    while (is_space(c = in.peek(n)))
        ++n;
    const bool negative = c == '-';
    if (negative || c == '+')
        c = in.peek(++n);
    std::uint64_t value = 0;
    auto add = [&value](unsigned base, int digit) {
        value = value * base + static_cast<unsigned>(digit);
        if constexpr (format.strict)
            if (value > saturation)
                value = saturation;
    };
    if (is_digit(c) && (c != '0' || !format.automatic_base)) { // decimal, the common case
        for (; is_digit(c); c = in.peek(++n))
            add(10, c - '0');
    } else if (c != '0') {
        return std::nullopt;
    } else if ((in.peek(n + 1) == 'x' || in.peek(n + 1) == 'X') &&
               detail::hex_digit_value(in.peek(n + 2)) >= 0) {
        n += 2;
        for (int d; (d = detail::hex_digit_value(in.peek(n))) >= 0; ++n)
            add(16, d);
    } else {
        for (; detail::is_octal_digit(c); c = in.peek(++n))
            add(8, c - '0');
    }
    if constexpr (format.strict)
        if (in.peek(n) >= 0)
            return std::nullopt;
    in.advance(n);
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

// The low 16 bits of a number, as a signed 16-bit value.
inline std::int16_t low16(std::int64_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu);
}
// The low 16 bits of a number, read unsigned: 0 to 65,535.
constexpr std::int32_t low16_unsigned(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(v) & 0xFFFFu);
}

// An integer field of a polygon line: automatic base, optional sign, its low
// 16 bits. A field without a number reads as 0 and leaves the cursor where it
// was, so every later field of the line reads as 0 too.
template <class Cursor> std::int16_t read_integer_field(Cursor &in) {
    return low16(read_integer<auto_base_integer>(in).value_or(0));
}

} // namespace plg
