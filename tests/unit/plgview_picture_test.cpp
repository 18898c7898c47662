#include "plg/surface_code.hpp"
#include "plgview/camera.hpp"
#include "plgview/colours.hpp"
#include "plgview/font.hpp"
#include "plgview/marks.hpp"
#include "plgview/picture.hpp"
#include "plgview/png_file.hpp"
#include "plgview/raster.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

using plgview::Image;
using plgview::Rgb;
using plgview::View;

constexpr int size = 100;

plgview::PictureSettings settings_of(View view, int picture_size = size, bool labels = false) {
    plgview::PictureSettings settings;
    settings.view = view;
    settings.size = picture_size;
    settings.labels = labels;
    return settings;
}

void add_polygon(plg::Object &object, std::uint16_t code, std::vector<std::int64_t> indices) {
    plg::Polygon polygon;
    polygon.code = code;
    polygon.first_index = object.indices.size();
    polygon.index_count = indices.size();
    polygon.announced_count = static_cast<int>(indices.size());
    object.indices.insert(object.indices.end(), indices.begin(), indices.end());
    object.polygons.push_back(polygon);
}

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
        std::vector<std::int64_t> face = faces[f];
        if (reversed)
            std::reverse(face.begin(), face.end());
        add_polygon(object, codes[f], face);
    }
    return object;
}

// The colour a face turned straight to the viewer shows.
Rgb facing_colour(std::uint16_t code) {
    return plgview::front_colour(code, plgview::light_on({0, 0, 1}), plgview::Shading::all);
}

// The fitted picture leaves 4% of its width on each side: the cube's face
// covers the pixels whose centres lie from 4 to 96.
bool inside_face(int x, int y) { return x >= 4 && x <= 95 && y >= 4 && y <= 95; }
bool clear_of_face(int x, int y) { return x < 3 || x > 96 || y < 3 || y > 96; }

bool is_back_tone(Rgb c) {
    return c == plgview::back_stripe_light || c == plgview::back_stripe_dark;
}

template <class Test> int count_pixels(const Image &image, Test test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.at(x, y));
    return n;
}

TEST(Picture, CubeFromTheFrontCoversItsSquareInItsFaceColour) {
    const Image image = plgview::draw_picture({cube()}, settings_of(View::front));
    const Rgb face = facing_colour(0x3F);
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
        const Image image = plgview::draw_picture({cube(true)}, settings_of(view));
        const int drawn =
            count_pixels(image, [](Rgb c) { return c != plgview::background_colour; });
        EXPECT_EQ(count_pixels(image, is_back_tone), drawn);
        EXPECT_GT(drawn, size * size / 3);
    }
}

// Of the two faces of a two-sided polygon, the one turned to the viewer shows.
TEST(Picture, TheFrontOfATwoSidedPolygonWins) {
    plg::Object object = cube();
    const plg::Object reversed = cube(true);
    for (const plg::Polygon &polygon : reversed.polygons) {
        const auto indices = reversed.indices_of(polygon);
        add_polygon(object, polygon.code, {indices.begin(), indices.end()});
    }
    const Image image = plgview::draw_picture({object}, settings_of(View::front));
    EXPECT_EQ(image.at(50, 50), facing_colour(0x3F));
}

// A comb: three notches cut from the top of a square, facing the front view.
plg::Object comb(std::uint16_t code) {
    plg::Object object;
    object.vertices = {{-100, -100, 0}, {-100, 100, 0}, {-60, 100, 0}, {-60, -20, 0},
                       {-20, -20, 0},   {-20, 100, 0},  {20, 100, 0},  {20, -20, 0},
                       {60, -20, 0},    {60, 100, 0},   {100, 100, 0}, {100, -100, 0}};
    add_polygon(object, code, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    return object;
}

TEST(Picture, ConcavePolygonsAreFilledOnlyWhereTheyAre) {
    const Image image = plgview::draw_picture({comb(0x1A80)}, settings_of(View::front));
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
    const Image image = plgview::draw_picture({cube()}, settings_of(View::all));
    // The front view is the top right quarter; its middle is the +z face.
    EXPECT_EQ(image.at(75, 25), facing_colour(0x3F));
    for (auto [x, y] : {std::pair{25, 25}, {25, 75}, {75, 75}})
        EXPECT_NE(image.at(x, y), plgview::background_colour) << x << "," << y;
    EXPECT_EQ(image.at(0, 0), plgview::background_colour);
}

TEST(Picture, NothingToDrawGivesTheBackground) {
    plg::Object object = cube();
    object.indices[0] = 99; // the face now names no vertex and is left out
    object.polygons.resize(1);
    const Image image =
        plgview::draw_picture({object, plg::Object{}}, settings_of(View::iso, 100, true));
    EXPECT_EQ(count_pixels(image, [](Rgb c) { return c != plgview::background_colour; }),
              count_pixels(image, [](Rgb c) { return c == plgview::label_colour; }));
}

// Looking from behind shows the -z face, lit as a face turned to the viewer.
TEST(Picture, FromAnyDirection) {
    plgview::PictureSettings settings = settings_of(View::iso);
    settings.from = plgview::Vector3{0, 0, -3};
    EXPECT_EQ(plgview::draw_picture({cube()}, settings).at(50, 50), facing_colour(0x11));
    settings.from = plgview::Vector3{0, -1, 0}; // from below: the -y face
    EXPECT_EQ(plgview::draw_picture({cube()}, settings).at(50, 50), facing_colour(0x12));
}

TEST(Camera, FramesOfTheViews) {
    struct Row {
        plgview::Camera camera;
        plgview::Vector3 right, up;
    };
    const Row rows[] = {
        {plgview::camera_of(View::front), {1, 0, 0}, {0, 1, 0}},
        {plgview::camera_of(View::top), {1, 0, 0}, {0, 0, -1}},
        {plgview::camera_of(View::side), {0, 0, -1}, {0, 1, 0}},
        {*plgview::camera_from({0, -2, 0}), {1, 0, 0}, {0, 0, 1}},
        {*plgview::camera_from({-5, 0, 0}), {0, 0, 1}, {0, 1, 0}},
        {*plgview::camera_from({1e300, 0, 0}), {0, 0, -1}, {0, 1, 0}},
        {*plgview::camera_from({0, 0, 1e-300}), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Row &row : rows) {
        EXPECT_NEAR(plgview::dot(row.camera.right, row.right), 1, 1e-12);
        EXPECT_NEAR(plgview::dot(row.camera.up, row.up), 1, 1e-12);
        // Right-handed: right x up = toward.
        const plgview::Vector3 toward = plgview::cross(row.camera.right, row.camera.up);
        EXPECT_NEAR(plgview::dot(toward, row.camera.toward), 1, 1e-12);
    }
    const plgview::Camera iso = plgview::camera_of(View::iso);
    EXPECT_NEAR(iso.toward.y, 0.5, 1e-12); // 30 degrees above the horizon
    EXPECT_NEAR(iso.toward.x, iso.toward.z, 1e-12);
    EXPECT_FALSE(plgview::camera_from({0, 0, 0}));
    EXPECT_FALSE(plgview::camera_from({NAN, 1, 0}));
    EXPECT_FALSE(plgview::camera_from({INFINITY, 1, 0}));
}

TEST(Colours, FromTheSurfaceCode) {
    using plgview::Shading;
    // As the renderer draws them, fixed colours are their palette entries, whatever the light.
    EXPECT_EQ(plgview::front_colour(0x3F, 0.0, Shading::renderer),
              plgview::front_colour(0x3F, 1.0, Shading::renderer));
    EXPECT_EQ(plgview::front_colour(0x0A3F, 0.2, Shading::renderer), plgview::palette_colour(0x3F));
    // Shaded, they follow the light, and keep their hue and the order of their shades.
    EXPECT_LT(plgview::front_colour(0x3F, 0.2, Shading::all).r,
              plgview::front_colour(0x3F, 0.8, Shading::all).r);
    for (unsigned shade = 0; shade < 15; ++shade)
        EXPECT_LT(plgview::front_colour(std::uint16_t(0x20 + shade), 0.5, Shading::all).r,
                  plgview::front_colour(std::uint16_t(0x21 + shade), 0.5, Shading::all).r);
    const Rgb lit_red = plgview::front_colour(0x0010, 0.7, Shading::all);
    EXPECT_GT(lit_red.r, 2 * lit_red.g);
    // Shades of one hue grow lighter; hues differ.
    EXPECT_LT(plgview::palette_colour(0x30).r, plgview::palette_colour(0x3F).r);
    EXPECT_NE(plgview::palette_colour(0x1F), plgview::palette_colour(0x2F));
    // The other shading types take the hue of their base colour and the shade
    // of the light, in both shadings.
    for (Shading shading : {Shading::all, Shading::renderer}) {
        const Rgb lit = plgview::front_colour(0x11FF, 1.0, shading);
        const Rgb dim = plgview::front_colour(0x11FF, 0.0, shading);
        EXPECT_GT(lit.r, dim.r);
        EXPECT_GT(lit.r, 2 * lit.g); // red
        EXPECT_EQ(plgview::front_colour(0x2100, 0.5, shading),
                  plgview::front_colour(0x31FF, 0.5, shading));
    }
    // Even the darkest fixed colour shows the light: the shape of a black object shows.
    EXPECT_GT(plgview::front_colour(0x00, 1.0, Shading::all).r,
              plgview::front_colour(0x00, 0.3, Shading::all).r + 40);
    EXPECT_EQ(plg::base_colour_name(9), "Turqoise"); // as kestrio lists it
    EXPECT_EQ(plg::base_colour_name(16), "grey");
}

// The light's formula, which anything that must draw as the picture does
// follows: 0.3 of the base where no light falls, 0.9 of it and a sheen of 50
// where it falls straight.
TEST(Colours, UnderTheLight) {
    struct Row {
        Rgb base;
        double light;
        Rgb lit;
    };
    const Row rows[] = {
        {{0, 0, 0}, 0.0, {0, 0, 0}},
        {{0, 0, 0}, 1.0, {50, 50, 50}},
        {{200, 100, 0}, 0.5, {133, 73, 13}},
        {{100, 100, 100}, 0.0, {30, 30, 30}},
        {{255, 255, 255}, 1.0, {255, 255, 255}},
        {{200, 100, 0}, -0.5, {60, 30, 0}},
        {{200, 100, 0}, 7.0, {230, 140, 50}},
        {{200, 100, 0}, NAN, {60, 30, 0}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(plgview::lit_colour(row.base, row.light), row.lit) << row.light;
}

// The signal colour is far from anything a surface code gives, in either
// shading and under any light, and from the back tones and the background.
TEST(Colours, NoSurfaceCodeGivesTheSignalColour) {
    const auto distance = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    int nearest = 3 * 255;
    for (unsigned code = 0; code <= 0xFFFF; ++code)
        for (plgview::Shading shading : {plgview::Shading::all, plgview::Shading::renderer})
            for (int step = 0; step <= 10; ++step)
                nearest = std::min(nearest, distance(plgview::signal_colour,
                                                     plgview::front_colour(std::uint16_t(code),
                                                                           step / 10.0, shading)));
    EXPECT_GE(nearest, 100);
    for (Rgb other : {plgview::back_stripe_light, plgview::back_stripe_dark,
                      plgview::background_colour, plgview::edge_colour})
        EXPECT_GE(distance(plgview::signal_colour, other), 100);
}

// Pixels covered by each of a set of triangles, drawn one by one.
std::vector<int> coverage(const std::vector<std::array<plgview::ScreenPoint, 3>> &triangles,
                          int canvas) {
    std::vector<int> covered(std::size_t(canvas * canvas), 0);
    for (const auto &t : triangles) {
        Image image(canvas, canvas, plgview::background_colour);
        plgview::DepthCanvas depth(image, 0, 0, canvas);
        depth.fill(t[0], t[1], t[2], {{1, 2, 3}, false});
        for (int y = 0; y < canvas; ++y)
            for (int x = 0; x < canvas; ++x)
                covered[std::size_t(y * canvas + x)] += image.at(x, y) == Rgb{1, 2, 3};
    }
    return covered;
}

// Triangles that share edges through pixel centres (and a corner on one)
// cover each pixel of their union once, whichever way each goes round.
TEST(Raster, NeighbouringTrianglesCoverEachPixelOnce) {
    using P = plgview::ScreenPoint;
    const P a{0.3, 0.3}, b{20.3, 0.3}, c{20.3, 20.3}, d{0.3, 20.3};
    const P centre{10.5, 10.5}, top{10.5, 0.3}, bottom{10.5, 20.3}, left{0.3, 10.5},
        right{20.3, 10.5};
    // The square from 0.3 to 20.3 holds the centres of the pixels 0 to 19.
    const std::vector<std::vector<std::array<P, 3>>> cases = {
        {{a, b, c}, {a, c, d}}, // a diagonal through centres
        {{a, b, c}, {a, d, c}}, // the same, one turned round
        {{a, b, right}, {a, right, left}, {left, right, c}, {left, c, d}}, // across a row
        {{a, top, d}, {top, bottom, d}, {top, b, c}, {top, c, bottom}},    // down a column
        {{centre, a, top},
         {centre, top, b},
         {centre, b, right},
         {centre, right, c},
         {centre, c, bottom},
         {centre, bottom, d},
         {centre, d, left},
         {centre, left, a}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<int> covered = coverage(cases[i], 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(covered[std::size_t(y * 24 + x)], x < 20 && y < 20 ? 1 : 0)
                    << "case " << i << " at " << x << "," << y;
    }
}

// Passing over what cannot show changes no pixel: large triangles that hide
// each other, planes stacked front to back and back to front a hair apart,
// a triangle and its twin, and triangles filled twice, drawn with culling and
// with every pixel tested.
TEST(Raster, CullingChangesNoPixel) {
    using P = plgview::ScreenPoint;
    std::vector<std::array<P, 3>> triangles;
    std::srand(7);
    const auto random = [](double low, double high) {
        return low + (high - low) * std::rand() / RAND_MAX;
    };
    for (int i = 0; i < 300; ++i)
        triangles.push_back({P{random(-20, 120), random(-20, 120), random(0, 1)},
                             P{random(-20, 120), random(-20, 120), random(0, 1)},
                             P{random(-20, 120), random(-20, 120), random(0, 1)}});
    for (double step : {1e-4, -1e-4, 1e-7, -1e-7})
        for (int i = 0; i < 20; ++i) {
            const double d = 0.5 + step * i;
            triangles.push_back({P{-5, -5, d}, P{130, 3, d + 0.3}, P{2, 120, d - 0.2}});
        }
    triangles.push_back({P{3, 3, 2}, P{90, 10, 2.5}, P{10, 90, 2}});
    triangles.push_back({P{3, 3, 2}, P{10, 90, 2}, P{90, 10, 2.5}});
    for (int i = 0; i < 40; ++i)
        triangles.push_back(triangles[std::size_t(std::rand()) % triangles.size()]);
    const auto draw = [&](plgview::DepthCanvas::Culling culling) {
        Image image(110, 110, plgview::background_colour);
        plgview::DepthCanvas canvas(image, 3, 5, 100, culling);
        Rgb colour{0, 0, 0};
        for (const auto &t : triangles) {
            colour.r = static_cast<std::uint8_t>(colour.r + 1);
            colour.g = static_cast<std::uint8_t>(colour.g + 7);
            canvas.fill(t[0], t[1], t[2], {colour, true, 5});
        }
        return image;
    };
    const Image culled = draw(plgview::DepthCanvas::Culling::on);
    const Image tested = draw(plgview::DepthCanvas::Culling::off);
    int differing = 0, drawn = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110; ++x) {
            differing += !(culled.at(x, y) == tested.at(x, y));
            drawn += !(tested.at(x, y) == plgview::background_colour);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 9000);
}

// Of two triangles that share an outlined edge, each row along the edge has
// one pixel of it, wherever the edge falls between pixel centres.
TEST(Raster, ASharedOutlineIsOnePixelWide) {
    using P = plgview::ScreenPoint;
    for (double top : {10.0, 10.25, 10.5, 10.75})
        for (double slant : {0.0, 3.3, -7.5}) {
            const P a{top, 0.2}, b{top + slant, 19.8}, left{0.2, 10}, right{29.8, 10};
            Image image(30, 30, plgview::background_colour);
            plgview::DepthCanvas canvas(image, 0, 0, 30);
            canvas.fill(a, b, left, {{1, 2, 3}, false, 1});  // a-b outlined
            canvas.fill(b, a, right, {{1, 2, 3}, false, 1}); // b-a outlined
            for (int y = 1; y < 19; ++y) {
                int on_edge = 0;
                for (int x = 0; x < 30; ++x)
                    on_edge += image.at(x, y) == plgview::edge_colour;
                EXPECT_EQ(on_edge, 1)
                    << "edge from x " << top << " slanted " << slant << ", row " << y;
            }
        }
}

// Closed objects: no back face shows through between their front faces, in
// any view or direction.
plg::Object box_with_rounded_vertices(double yaw, double pitch) {
    plg::Object object = cube();
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    for (plg::Vertex &v : object.vertices) {
        const double x = v.x * 37.0, y = v.y * 37.0, z = v.z * 37.0;
        const double x1 = cy * x + sy * z, z1 = -sy * x + cy * z;
        v = {std::int32_t(std::lround(x1)), std::int32_t(std::lround(cp * y - sp * z1)),
             std::int32_t(std::lround(sp * y + cp * z1))};
    }
    for (plg::Polygon &p : object.polygons)
        p.code = 0x1A80;
    return object;
}

// A torus of quads, each face going round clockwise seen from outside.
plg::Object torus(int around, int across) {
    plg::Object object;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            const double u = 2 * pi * i / around, v = 2 * pi * j / across;
            const double r = 1000 + 400 * std::cos(v);
            object.vertices.push_back({std::int32_t(std::lround(r * std::cos(u))),
                                       std::int32_t(std::lround(400 * std::sin(v))),
                                       std::int32_t(std::lround(r * std::sin(u)))});
        }
    auto at = [&](int i, int j) { return std::int64_t((i % around) * across + j % across); };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j)
            add_polygon(object, 0x1B80, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return object;
}

TEST(Picture, NoBackFaceShowsThroughAClosedObject) {
    std::vector<std::pair<std::string, plg::Object>> objects = {
        {"cube", cube()},
        {"turned box", box_with_rounded_vertices(0.3, 0.7)},
        {"torus", torus(48, 24)}};
    for (plg::Polygon &p : objects[0].second.polygons)
        p.code = 0x1A80;
    // Where a seam falls on pixel centres depends on the size too.
    std::vector<plgview::PictureSettings> views;
    for (int picture_size : {300, 384, 512})
        for (View view : {View::iso, View::front, View::top, View::side, View::all})
            views.push_back(settings_of(view, picture_size));
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0) {
                    views.push_back(settings_of(View::iso, 300));
                    views.back().from = plgview::Vector3{x + 0.1 * y, y + 0.13 * z, z + 0.07 * x};
                }
    for (const auto &[name, object] : objects)
        for (const plgview::PictureSettings &settings : views) {
            const Image image = plgview::draw_picture({object}, settings);
            EXPECT_EQ(count_pixels(image, is_back_tone), 0)
                << name << ", " << settings.size << " pixels, view "
                << plgview::view_name(settings.view)
                << (settings.from ? " from " + std::to_string(settings.from->x) + "," +
                                        std::to_string(settings.from->y) + "," +
                                        std::to_string(settings.from->z)
                                  : "");
            EXPECT_GT(count_pixels(image, [](Rgb c) { return c != plgview::background_colour; }),
                      settings.size * settings.size / 10);
        }
}

// Triangles are filled nearest first, so the order a file lists its polygons
// in changes no pixel of a closed object, with or without its edges.
TEST(Picture, TheOrderOfThePolygonsChangesNoPixel) {
    const plg::Object listed = torus(32, 16);
    plg::Object reversed = listed;
    std::reverse(reversed.polygons.begin(), reversed.polygons.end());
    for (bool edges : {false, true})
        for (View view : {View::iso, View::front, View::top, View::side}) {
            plgview::PictureSettings settings = settings_of(view, 256);
            settings.edges = edges;
            const Image a = plgview::draw_picture({listed}, settings);
            const Image b = plgview::draw_picture({reversed}, settings);
            int differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    differing += a.at(x, y) != b.at(x, y);
            EXPECT_EQ(differing, 0) << plgview::view_name(view) << (edges ? ", edges" : "");
        }
}

// Two quads side by side facing the front view, their shared edge at x = 10.
TEST(Picture, EdgesOutlineEachPolygonButNotItsTriangles) {
    plg::Object object;
    object.vertices = {{-100, -100, 0}, {10, -100, 0}, {100, -100, 0},
                       {-100, 100, 0},  {10, 100, 0},  {100, 100, 0}};
    add_polygon(object, 0x1A80, {0, 3, 4, 1});
    add_polygon(object, 0x1A80, {1, 4, 5, 2});
    plgview::PictureSettings settings = settings_of(View::front);
    settings.edges = true;
    const Image image = plgview::draw_picture({object}, settings);
    for (int y = 10; y < 90; ++y) {
        int on_edge = 0;
        for (int x = 10; x < 90; ++x)
            on_edge += image.at(x, y) == plgview::edge_colour;
        EXPECT_EQ(on_edge, 1) << y; // the shared edge, not the diagonals of the quads
    }
    settings.edges = false;
    EXPECT_EQ(count_pixels(plgview::draw_picture({object}, settings),
                           [](Rgb c) { return c == plgview::edge_colour; }),
              0);
}

// A marked polygon that cannot be filled is shown by its corners, whether an
// index names no vertex or its corners lie on one line; one that can be
// filled is not.
TEST(Picture, MarkedPolygonsThatCannotBeFilledShowTheirCorners) {
    plg::Object object = cube();
    object.vertices.push_back({0, -100, -100}); // 8, between vertices 0 and 1
    add_polygon(object, 0x3F, {0, 8, 1});       // 6: no area
    add_polygon(object, 0x3F, {2, 3, 99});      // 7: names no vertex
    EXPECT_EQ(plgview::marked_points(object, {{6}, {}}), (std::vector<std::size_t>{0, 1, 8}));
    EXPECT_EQ(plgview::marked_points(object, {{7}, {}}), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(plgview::marked_points(object, {{1}, {}}), (std::vector<std::size_t>{}));
}

TEST(Picture, MarksInTheSignalColour) {
    plg::Object object = cube();
    add_polygon(object, 0x3F, {0, 1, 99});   // names no vertex: its corners are marked
    const plgview::Marks marks{{0, 6}, {7}}; // the +z face, that one, and vertex 7
    EXPECT_EQ(plgview::marked_points(object, marks), (std::vector<std::size_t>{0, 1, 7}));
    const Image image = plgview::draw_picture({object}, settings_of(View::front), {&marks, 1});
    EXPECT_EQ(image.at(50, 50), plgview::signal_colour);
    // Vertex 7 at (100, 100, 100) lands at the top right corner, on top of everything.
    EXPECT_EQ(image.at(95, 4), plgview::signal_colour);
    // Vertices 0 and 1 lie behind the face, at the bottom corners: marked all the same.
    EXPECT_EQ(image.at(4, 95), plgview::signal_colour);
    // Seen from behind, a marked face shows the signal colour, not the back tone.
    const plgview::Marks back_face{{0}, {}};
    const Image behind =
        plgview::draw_picture({cube(true)}, settings_of(View::front), {&back_face, 1});
    EXPECT_EQ(behind.at(50, 50), plgview::signal_colour);
}

TEST(Picture, LabelsNameTheViewsAndTheObjects) {
    const auto dark = [](const Image &image, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.at(x, y) == plgview::label_colour;
        return n;
    };
    const Image image = plgview::draw_picture({cube()}, settings_of(View::all, 400, true));
    for (auto [left, top] : {std::pair{0, 0}, {200, 0}, {0, 200}, {200, 200}})
        EXPECT_GT(dark(image, left, top, left + 40, top + 12), 10) << left << "," << top;
    EXPECT_EQ(dark(plgview::draw_picture({cube()}, settings_of(View::all, 400)), 0, 0, 400, 400),
              0);
    // Two objects side by side, each named over its middle.
    plg::Object left = cube(), right = cube();
    right.name = "other";
    for (plg::Vertex &v : right.vertices)
        v.x += 400;
    const Image named = plgview::draw_picture({left, right}, settings_of(View::front, 400, true));
    const int middle = 200;
    EXPECT_GT(dark(named, 40, middle - 10, 160, middle + 10), 10);
    EXPECT_GT(dark(named, 240, middle - 10, 360, middle + 10), 10);
    EXPECT_EQ(dark(plgview::draw_picture({left}, settings_of(View::front, 400, true)), 40,
                   middle - 10, 160, middle + 10),
              0);
}

TEST(Font, LettersAndTheirStandIn) {
    // The middle row of "H" is full, its top row has only the two strokes.
    for (int column = 0; column < plgview::glyph_width; ++column) {
        EXPECT_TRUE(plgview::glyph_pixel('H', column, 3));
        EXPECT_EQ(plgview::glyph_pixel('H', column, 0), column == 0 || column == 4);
    }
    for (char other : {'\x01', '\x7f', '\xe9'})
        for (int row = 0; row < plgview::glyph_height; ++row)
            for (int column = 0; column < plgview::glyph_width; ++column)
                EXPECT_EQ(plgview::glyph_pixel(other, column, row),
                          plgview::glyph_pixel('?', column, row));
    EXPECT_FALSE(plgview::glyph_pixel('H', 5, 0));
    EXPECT_EQ(plgview::text_width("ab", 2), 22);
}

TEST(PngFile, EncodesThePixels) {
    const Image image = plgview::draw_picture({cube()}, settings_of(View::iso, 40));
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
            const unsigned char *p = &pixels[(std::size_t(y) * 40 + std::size_t(x)) * 3];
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
