/*
 * Writes JSON piece by piece and packs lists of integers into it as base64. One flag,
 * after_value_, carries the comma state between calls: a finished value or closing bracket sets
 * it, a key or opening bracket clears it, and before_value reads it. Nesting is not checked, so
 * callers must pair each begin with its end and put a key before each value in an object.
 */
#include "plgview/page_data.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace plgview {

namespace {

// The lowest `width` bytes of each value, least significant first.
template <class Integer>
std::vector<std::uint8_t> little_endian(std::span<const Integer> values, std::size_t width) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * width);
    for (Integer value : values) {
        // Negative values become their two's complement: -2 gives the bytes fe ff ff ff. The width
        // must not exceed 4, as a shift by 32 bits or more is undefined.
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t b = 0; b < width; ++b)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
    }
    return bytes;
}

} // namespace

JsonText &JsonText::open(char bracket) {
    before_value();
    text_ += bracket;
    after_value_ = false;
    return *this;
}

JsonText &JsonText::close(char bracket) {
    text_ += bracket;
    after_value_ = true;
    return *this;
}

void JsonText::before_value() {
    if (after_value_)
        text_ += ',';
}

// string puts the comma before the name and sets the flag, which is cleared again so that none
// follows the colon.
JsonText &JsonText::key(std::string_view name) {
    string(name);
    text_ += ':';
    after_value_ = false;
    return *this;
}

JsonText &JsonText::string(std::string_view text) {
    before_value();
    static constexpr char hex[] = "0123456789abcdef";
    text_ += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (byte < 0x20 || byte >= 0x7f || byte == '<' || byte == '>' || byte == '&') {
            // Two hex digits are enough for any byte: 0xE9 ends in 00e9, the code point of that
            // Latin-1 letter.
            text_ += "\\u00";
            text_ += hex[byte >> 4];
            text_ += hex[byte & 15];
        } else {
            text_ += c;
        }
    }
    text_ += '"';
    after_value_ = true;
    return *this;
}

JsonText &JsonText::number(std::int64_t value) {
    before_value();
    text_ += std::to_string(value);
    after_value_ = true;
    return *this;
}

JsonText &JsonText::number(double value) {
    before_value();
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars would spell these as inf or nan, which JSON does not have.
    if (!std::isfinite(value) || ec != std::errc())
        text_ += "null";
    else
        text_.append(digits, end);
    after_value_ = true;
    return *this;
}

JsonText &JsonText::boolean(bool value) {
    before_value();
    text_ += value ? "true" : "false";
    after_value_ = true;
    return *this;
}

JsonText &JsonText::packed(std::span<const std::uint32_t> values) {
    const std::uint32_t largest =
        values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    // The largest value sets the width for the whole list: 300 takes 2 bytes, 70000 takes 4, and
    // an empty list counts as 1.
    const std::size_t width = largest <= 0xff ? 1 : largest <= 0xffff ? 2 : 4;
    begin_object().key("width").number(static_cast<std::int64_t>(width));
    key("signed").boolean(false);
    key("data").string(base64_of(little_endian(values, width)));
    return end_object();
}

// Signed lists take four bytes an integer, whatever their values.
JsonText &JsonText::packed(std::span<const std::int32_t> values) {
    begin_object().key("width").number(std::int64_t{4});
    key("signed").boolean(true);
    key("data").string(base64_of(little_endian(values, 4)));
    return end_object();
}

std::string base64_of(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += digits[(group >> shift) & 63];
    }
    // One byte left gives two digits and two '=', two bytes give three digits and one '='. The
    // byte 0x4D alone becomes TQ==.
    if (const std::size_t left = bytes.size() - i; left > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (left == 2)
            group |= std::uint32_t{bytes[i + 1]} << 8;
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        text += left == 2 ? digits[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

} // namespace plgview
