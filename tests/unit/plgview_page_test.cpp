/*
 * Checks the data written into a page: base64, JSON text built by chained calls, and integer lists
 * packed as base64 with their width and signedness. Each test compares the complete text, which
 * fixes escapes, commas and byte order.
 */
#include "plgview/page_data.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using plgview::JsonText;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PageData, Base64OfTheStandardsExamples) {
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &[text, base64] : cases)
        EXPECT_EQ(plgview::base64_of(bytes_of(text)), base64) << text;
    // The bits fall into the groups 62, 63, 62, 63, the two values whose characters are neither
    // letters nor digits.
    EXPECT_EQ(plgview::base64_of(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(PageData, JsonStringsStayTextInsideAScriptElement) {
    JsonText json;
    // An unescaped "</script>" would end the element around the JSON. Bytes from 0x7f up are
    // escaped one by one, without decoding them as UTF-8.
    json.begin_array().string("a\"b\\c").string("</script><!--&").string("\x01\n\x7f\x80\xff");
    json.end_array();
    EXPECT_EQ(
        json.text(),
        R"(["a\"b\\c","\u003c/script\u003e\u003c!--\u0026","\u0001\u000a\u007f\u0080\u00ff"])");
}

TEST(PageData, CommasAndNumbers) {
    JsonText json;
    json.begin_object().key("a").begin_array().number(std::int64_t{-3}).number(0.5);
    // JSON has no infinity, so null takes its place.
    json.number(1.0 / 0.0).boolean(true).end_array().key("b").begin_object().end_object();
    json.end_object();
    EXPECT_EQ(json.text(), R"({"a":[-3,0.5,null,true],"b":{}})");
}

// Each list takes the fewest bytes an integer that hold its largest value.
TEST(PageData, PackedWidths) {
    // Low bytes come first: 256 is packed as 00 01, "AAE=".
    const std::pair<std::vector<std::uint32_t>, const char *> cases[] = {
        {{}, R"({"width":1,"signed":false,"data":""})"},
        {{0, 255}, R"({"width":1,"signed":false,"data":"AP8="})"},
        {{256}, R"({"width":2,"signed":false,"data":"AAE="})"},
        {{65535}, R"({"width":2,"signed":false,"data":"//8="})"},
        {{65536}, R"({"width":4,"signed":false,"data":"AAABAA=="})"},
    };
    for (const auto &[values, text] : cases) {
        JsonText json;
        json.packed(values);
        EXPECT_EQ(json.text(), text);
    }
    JsonText json;
    json.packed(std::vector<std::int32_t>{-1, 2147483647});
    EXPECT_EQ(json.text(), R"({"width":4,"signed":true,"data":"/////////38="})");
}

} // namespace
