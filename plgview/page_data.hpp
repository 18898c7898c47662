// The data of an HTML page: JSON text that may stand inside a <script>
// element as it is, and lists of integers packed as base64 of their
// little-endian bytes, a third of the size of their decimal digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plgview {

// Builds JSON text, commas put in where they belong. Every string is taken
// as Latin-1 bytes, as PLG names come, and the text is plain ASCII: every
// byte outside the printable ASCII range and every '<', '>' and '&' is
// written as a \u escape, so that no object name can end the element it
// stands in or change what the page does.
class JsonText {
  public:
    JsonText &begin_object() { return open('{'); }
    JsonText &end_object() { return close('}'); }
    JsonText &begin_array() { return open('['); }
    JsonText &end_array() { return close(']'); }
    JsonText &key(std::string_view name);
    JsonText &string(std::string_view text);
    JsonText &number(std::int64_t value);
    JsonText &number(double value); // null when not finite
    JsonText &boolean(bool value);

    // {"width":W,"signed":S,"data":"BASE64"}: W bytes an integer, the fewest
    // that hold every value of the list.
    JsonText &packed(std::span<const std::uint32_t> values);
    JsonText &packed(std::span<const std::int32_t> values);

    const std::string &text() const { return text_; }

  private:
    JsonText &open(char bracket);
    JsonText &close(char bracket);
    void before_value();

    std::string text_;
    bool after_value_ = false;
};

// The bytes as base64 (RFC 4648, with padding).
std::string base64_of(std::span<const std::uint8_t> bytes);

} // namespace plgview
