// The number readers shared by the tools. Each one skips white space, reads the
// longest text that forms its kind of number and stops at the first character
// that cannot continue it. Nothing here depends on the locale.
//
// A reader works on a cursor: anything with `int peek(size_t ahead)` (a
// character or -1 at the end), `void advance(size_t n)` and
// `std::string_view text(size_t n)` for characters already peeked. Both
// `LineCursor` below and `TextReader` are cursors.
#pragma once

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

// A cursor over one line (or any text held in memory).
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    int peek(std::size_t ahead = 0) const {
        std::size_t at = pos_ + ahead;
        return at < text_.size() ? static_cast<unsigned char>(text_[at]) : -1;
    }
    void advance(std::size_t n) { pos_ += n; }
    std::string_view text(std::size_t n) const { return text_.substr(pos_, n); }
    std::size_t position() const { return pos_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

template <class Cursor> void skip_space(Cursor &in) {
    while (is_space(in.peek()))
        in.advance(1);
}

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

// A decimal integer with an optional sign, as "%d" reads one. The value wraps
// modulo 2^64, so its low bits are always those of the number written. Empty,
// and the cursor back where it was, when no number stands there.
template <class Cursor>
PLG_INLINE_NUMBER_READER std::optional<std::int64_t> read_decimal(Cursor &in) {
    std::size_t n = 0;
    while (is_space(in.peek(n)))
        ++n;
    bool negative = in.peek(n) == '-';
    if (negative || in.peek(n) == '+')
        ++n;
    if (!is_digit(in.peek(n)))
        return std::nullopt;
    std::uint64_t value = 0;
    while (is_digit(in.peek(n)))
        value = value * 10 + static_cast<unsigned>(in.peek(n++) - '0');
    in.advance(n);
    return static_cast<std::int64_t>(negative ? 0 - value : value);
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

// An integer field with automatic base, as strtol with base 0 reads one:
// white space, an optional sign (when allowed), then "0x"/"0X" hexadecimal, a
// leading "0" octal, else decimal; the field ends at the first character that
// is not a digit of its base ("08" reads 0, then 8). The value wraps modulo
// 2^64. Empty, and the cursor back where it was, when no number stands there.
template <class Cursor>
PLG_INLINE_NUMBER_READER std::optional<std::uint64_t> read_auto_base(Cursor &in,
                                                                     bool allow_sign = true) {
    std::size_t n = 0;
    int c;
    while (is_space(c = in.peek(n)))
        ++n;
    bool negative = false;
    if (allow_sign && (c == '+' || c == '-')) {
        negative = c == '-';
        c = in.peek(++n);
    }
    std::uint64_t value = 0;
    if (c >= '1' && c <= '9') { // decimal, the common case
        for (; is_digit(c); c = in.peek(++n))
            value = value * 10 + static_cast<unsigned>(c - '0');
    } else if (c != '0') {
        return std::nullopt;
    } else if ((in.peek(n + 1) == 'x' || in.peek(n + 1) == 'X') &&
               detail::hex_digit_value(in.peek(n + 2)) >= 0) {
        n += 2;
        for (int d; (d = detail::hex_digit_value(in.peek(n))) >= 0; ++n)
            value = value * 16 + static_cast<unsigned>(d);
    } else {
        for (; detail::is_octal_digit(c); c = in.peek(++n))
            value = value * 8 + static_cast<unsigned>(c - '0');
    }
    in.advance(n);
    return negative ? 0 - value : value;
}

// The low 16 bits of a number, as a signed 16-bit value.
inline std::int16_t low16(std::uint64_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
inline std::int16_t low16(std::int64_t v) { return low16(static_cast<std::uint64_t>(v)); }

// An integer field of a polygon line: automatic base, optional sign, its low
// 16 bits. A field without a number reads as 0 and leaves the cursor where it
// was, so every later field of the line reads as 0 too.
template <class Cursor> std::int16_t read_integer_field(Cursor &in) {
    return low16(read_auto_base(in).value_or(0));
}

// A real number from a command-line argument: leading white space skipped,
// then a decimal real. Empty when the argument does not begin with a number.
template <class Real> std::optional<Real> real_argument(std::string_view arg) {
    LineCursor cursor(arg);
    return read_real<Real>(cursor);
}

} // namespace plg
