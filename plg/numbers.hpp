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
#include <optional>
#include <string_view>
#include <system_error>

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

// Length of the decimal real at the cursor: [sign] digits [. digits] or
// [sign] . digits, then an exponent only when a digit follows "e" and its sign.
template <class Cursor> std::size_t real_length(Cursor &in) {
    std::size_t n = 0;
    if (in.peek(n) == '+' || in.peek(n) == '-')
        ++n;
    std::size_t mantissa_digits = 0;
    while (is_digit(in.peek(n)))
        ++n, ++mantissa_digits;
    if (in.peek(n) == '.') {
        ++n;
        while (is_digit(in.peek(n)))
            ++n, ++mantissa_digits;
    }
    if (mantissa_digits == 0)
        return 0;
    if (in.peek(n) == 'e' || in.peek(n) == 'E') {
        std::size_t e = n + 1;
        if (in.peek(e) == '+' || in.peek(e) == '-')
            ++e;
        if (is_digit(in.peek(e))) {
            while (is_digit(in.peek(e)))
                ++e;
            n = e;
        }
    }
    return n;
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

} // namespace detail

// A real number in decimal notation, correctly rounded to Real (float or
// double), as formatted input with "%f" or "%g" reads one: no hexadecimal, no
// inf or nan. Empty when no number stands at the cursor (white space is
// still skipped). "1e" and "1.5e+" stop before the "e".
template <class Real, class Cursor> std::optional<Real> read_real(Cursor &in) {
    skip_space(in);
    std::size_t n = detail::real_length(in);
    if (n == 0)
        return std::nullopt;
    Real value = detail::convert_real<Real>(in.text(n));
    in.advance(n);
    return value;
}

// A decimal integer with an optional sign, as "%d" reads one. The value wraps
// modulo 2^64, so its low bits are always those of the number written. Empty,
// and the cursor back where it was, when no number stands there.
template <class Cursor> std::optional<std::int64_t> read_decimal(Cursor &in) {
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
inline int digit_value(int c, unsigned base) {
    int v = is_digit(c)              ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : 99;
    return v < static_cast<int>(base) ? v : -1;
}
} // namespace detail

// An integer field with automatic base, as strtol with base 0 reads one:
// white space, an optional sign (when allowed), then "0x"/"0X" hexadecimal, a
// leading "0" octal, else decimal; the field ends at the first character that
// is not a digit of its base ("08" reads 0, then 8). The value wraps modulo
// 2^64. Empty, and the cursor back where it was, when no number stands there.
template <class Cursor>
std::optional<std::uint64_t> read_auto_base(Cursor &in, bool allow_sign = true) {
    std::size_t n = 0;
    while (is_space(in.peek(n)))
        ++n;
    bool negative = false;
    if (allow_sign && (in.peek(n) == '+' || in.peek(n) == '-'))
        negative = in.peek(n++) == '-';
    unsigned base = 10;
    if (in.peek(n) == '0') {
        base = 8;
        if ((in.peek(n + 1) == 'x' || in.peek(n + 1) == 'X') &&
            detail::digit_value(in.peek(n + 2), 16) >= 0) {
            base = 16;
            n += 2;
        }
    }
    if (detail::digit_value(in.peek(n), base) < 0)
        return std::nullopt;
    std::uint64_t value = 0;
    for (int d; (d = detail::digit_value(in.peek(n), base)) >= 0; ++n)
        value = value * base + static_cast<unsigned>(d);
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
