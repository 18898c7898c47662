#include "plg/surface_code.hpp"
#include "plgview/colours.hpp"
#include "plgview/picture.hpp"
#include "plgview/png_file.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

using plgview::Image;
using plgview::Rgb;
using plgview::View;

constexpr int size = 100;

// The cube from -100 to 100 on each axis, each face going round clockwise
// seen from outside, each with its own fixed colour: the +z face (the one the
// front view sees) has the code 0x3F (hue 3, the lightest shade).
plg::Object cube(bool reversed = false) {
    plg::Object object;
    object.name = "cube";
    for (int i = 0; i < 8; ++i)
        object.vertices.push_back({i & 1 ? 100 : -100, i & 2 ? 100 : -100, i & 4 ? 100 : -100});
    const std::vector<std::vector<std::int64_t>> faces = {{4, 6, 7, 5}, {0, 1, 3, 2}, {0, 4, 5, 1},
                                                          {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const std::uint16_t codes[] = {0x3F, 0x11, 0x12, 0x13, 0x14, 0x15};
    for (std::size_t f = 0; f < faces.size(); ++f) {
        plg::Polygon polygon;
        polygon.code = codes[f];
        polygon.first_index = object.indices.size();
        polygon.index_count = polygon.announced_count = 4;
        if (reversed)
            object.indices.insert(object.indices.end(), faces[f].rbegin(), faces[f].rend());
        else
            object.indices.insert(object.indices.end(), faces[f].begin(), faces[f].end());
        object.polygons.push_back(polygon);
    }
    return object;
}

// The fitted picture leaves 4% of its width on each side: the cube's face
// covers the pixels whose centres lie from 4 to 96.
bool inside_face(int x, int y) { return x >= 4 && x <= 95 && y >= 4 && y <= 95; }
bool clear_of_face(int x, int y) { return x < 3 || x > 96 || y < 3 || y > 96; }

bool is_back_tone(Rgb c) {
    return c == plgview::back_stripe_light || c == plgview::back_stripe_dark;
}

TEST(Picture, CubeFromTheFrontCoversItsSquareInItsFaceColour) {
    const Image image = plgview::draw_picture({cube()}, View::front, size);
    const Rgb face = plgview::palette_colour(0x3F);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (inside_face(x, y)) {
                ASSERT_EQ(image.at(x, y), face) << x << "," << y;
            } else if (clear_of_face(x, y)) {
                ASSERT_EQ(image.at(x, y), plgview::background_colour) << x << "," << y;
            }
        }
}

TEST(Picture, ReversedPolygonsShowTheBackTone) {
    for (View view : {View::front, View::iso, View::top, View::side}) {
        const Image image = plgview::draw_picture({cube(true)}, view, size);
        int drawn = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Rgb c = image.at(x, y);
                if (c == plgview::background_colour)
                    continue;
                ++drawn;
                ASSERT_TRUE(is_back_tone(c)) << x << "," << y;
            }
        EXPECT_GT(drawn, size * size / 3);
    }
}

// Of the two faces of a two-sided polygon, the one turned to the viewer shows.
TEST(Picture, TheFrontOfATwoSidedPolygonWins) {
    plg::Object object = cube();
    plg::Object reversed = cube(true);
    for (plg::Polygon polygon : reversed.polygons) {
        polygon.first_index += object.indices.size();
        object.polygons.push_back(polygon);
    }
    object.indices.insert(object.indices.end(), reversed.indices.begin(), reversed.indices.end());
    const Image image = plgview::draw_picture({object}, View::front, size);
    EXPECT_EQ(image.at(50, 50), plgview::palette_colour(0x3F));
}

// A comb: three notches cut from the top of a square, facing the front view.
plg::Object comb(std::uint16_t code) {
    const std::vector<plg::Vertex> outline = {{-100, -100, 0}, {-100, 100, 0}, {-60, 100, 0},
                                              {-60, -20, 0},   {-20, -20, 0},  {-20, 100, 0},
                                              {20, 100, 0},    {20, -20, 0},   {60, -20, 0},
                                              {60, 100, 0},    {100, 100, 0},  {100, -100, 0}};
    plg::Object object;
    object.vertices = outline;
    plg::Polygon polygon;
    polygon.code = code;
    polygon.index_count = polygon.announced_count = static_cast<int>(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
        object.indices.push_back(static_cast<std::int64_t>(i));
    object.polygons.push_back(polygon);
    return object;
}

TEST(Picture, ConcavePolygonsAreFilledOnlyWhereTheyAre) {
    const Image image = plgview::draw_picture({comb(0x1A80)}, View::front, size);
    const double scale = size * 0.92 / 200;
    auto world = [&](int pixel) { return (pixel + 0.5 - size / 2.0) / scale; };
    int checked = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double wx = world(x), wy = -world(y);
            const bool in_notch = wy > -20 && ((wx > -60 && wx < -20) || (wx > 20 && wx < 60));
            const bool in_square = wx > -100 && wx < 100 && wy > -100 && wy < 100;
            const double margin = 1.5 / scale;
            const bool near_edge =
                std::abs(std::abs(wx) - 100) < margin || std::abs(std::abs(wy) - 100) < margin ||
                std::abs(wy + 20) < margin || std::abs(std::abs(wx) - 60) < margin ||
                std::abs(std::abs(wx) - 20) < margin;
            if (near_edge)
                continue;
            ++checked;
            const bool drawn = image.at(x, y) != plgview::background_colour;
            ASSERT_EQ(drawn, in_square && !in_notch) << x << "," << y;
            if (drawn) {
                ASSERT_FALSE(is_back_tone(image.at(x, y))) << x << "," << y;
            }
        }
    EXPECT_GT(checked, size * size / 2);
}

TEST(Picture, AllViewsShareOnePicture) {
    const Image image = plgview::draw_picture({cube()}, View::all, size);
    // The front view is the top right quarter; its middle is the +z face.
    EXPECT_EQ(image.at(75, 25), plgview::palette_colour(0x3F));
    for (auto [x, y] : {std::pair{25, 25}, {25, 75}, {75, 75}})
        EXPECT_NE(image.at(x, y), plgview::background_colour) << x << "," << y;
    EXPECT_EQ(image.at(0, 0), plgview::background_colour);
}

TEST(Picture, NothingToDrawGivesTheBackground) {
    plg::Object object = cube();
    object.indices[0] = 99; // the face now names no vertex and is left out
    object.polygons.resize(1);
    const Image image = plgview::draw_picture({object, plg::Object{}}, View::iso, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.at(x, y), plgview::background_colour);
}

TEST(Colours, FromTheSurfaceCode) {
    // A fixed colour is its palette entry, whatever the light.
    EXPECT_EQ(plgview::front_colour(0x3F, 0.0), plgview::front_colour(0x3F, 1.0));
    EXPECT_EQ(plgview::front_colour(0x0A3F, 0.2), plgview::palette_colour(0x3F));
    // Shades of one hue grow lighter; hues differ.
    EXPECT_LT(plgview::palette_colour(0x30).r, plgview::palette_colour(0x3F).r);
    EXPECT_NE(plgview::palette_colour(0x1F), plgview::palette_colour(0x2F));
    // The other shading types take the hue of their base colour and the shade of the light.
    const Rgb lit = plgview::front_colour(0x11FF, 1.0), dim = plgview::front_colour(0x11FF, 0.0);
    EXPECT_GT(lit.r, dim.r);
    EXPECT_GT(lit.r, 2 * lit.g); // red
    EXPECT_EQ(plgview::front_colour(0x2100, 0.5), plgview::front_colour(0x31FF, 0.5));
    EXPECT_EQ(plg::base_colour_name(9), "Turqoise"); // as kestrio lists it
    EXPECT_EQ(plg::base_colour_name(16), "grey");
}

TEST(PngFile, EncodesThePixels) {
    const Image image = plgview::draw_picture({cube()}, View::iso, 40);
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(plgview::encode_png(image, bytes, error)) << error;
    png_image decoded{};
    decoded.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, bytes.data(), bytes.size()));
    decoded.format = PNG_FORMAT_RGB;
    ASSERT_EQ(decoded.width, 40u);
    ASSERT_EQ(decoded.height, 40u);
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(decoded));
    ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const unsigned char *p = &pixels[(std::size_t(y) * 40 + x) * 3];
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), image.at(x, y)) << x << "," << y;
        }
}

TEST(PngFile, AFailedWriteLeavesNoFile) {
    const Image image(16, 16, plgview::background_colour);
    std::string error;
    EXPECT_FALSE(plgview::write_png_file(image, "/nonexistent-folder/picture.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
