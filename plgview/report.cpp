#include "plgview/report.hpp"

#include "plgview/colours.hpp"

#include "plg/surface_code.hpp"

#include <algorithm>
#include <map>

namespace plgview {

namespace {

const char *const shading_names[] = {"fixed colour", "cosine", "metal", "glass"};

std::string plural(std::size_t n, const char *singular, const char *plural_form) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural_form);
}

void write_sizes(plg::TextWriter &out, const plg::Object &object) {
    std::size_t smaller = 0, triangles = 0, quads = 0, larger = 0;
    for (const plg::Polygon &p : object.polygons) {
        std::size_t n = p.index_count;
        (n < 3 ? smaller : n == 3 ? triangles : n == 4 ? quads : larger) += 1;
    }
    out << "  polygon sizes: " << plural(triangles, "triangle", "triangles") << ", "
        << plural(quads, "quad", "quads") << ", " << static_cast<long long>(larger) << " larger";
    if (smaller > 0)
        out << ", " << static_cast<long long>(smaller) << " with fewer than three vertices";
    out << '\n';
}

void write_bounding_box(plg::TextWriter &out, const plg::Object &object) {
    if (object.vertices.empty()) {
        out << "  bounding box: none (no vertices)\n";
        return;
    }
    out << "  bounding box:";
    const char *names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        auto coordinate = [axis](const plg::Vertex &v) {
            return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        };
        auto [low, high] = std::minmax_element(object.vertices.begin(), object.vertices.end(),
                                               [&](const plg::Vertex &a, const plg::Vertex &b) {
                                                   return coordinate(a) < coordinate(b);
                                               });
        out << (axis > 0 ? ", " : " ") << names[axis] << ' ' << coordinate(*low) << " to "
            << coordinate(*high);
    }
    out << '\n';
}

// A fixed colour is a palette index, written in decimal; the other codes in
// hexadecimal, with the name of their base colour.
void write_code(plg::TextWriter &out, std::uint16_t code) {
    if (plg::is_fixed_colour(code)) {
        out << static_cast<unsigned>(code);
        return;
    }
    plg::write_surface_code(out, plg::CodeForm::hexadecimal, code);
    out << ' ' << plg::base_colour_name(plg::base_colour_of(code));
}

void write_codes(plg::TextWriter &out, const plg::Object &object) {
    std::map<std::uint16_t, std::size_t> uses;
    for (const plg::Polygon &p : object.polygons)
        ++uses[p.code];
    if (uses.empty())
        return;
    out << "  surface codes (polygons using each):\n";
    int shading = -1;
    for (const auto &[code, count] : uses) {
        if (static_cast<int>(plg::shading_type_of(code)) != shading) {
            if (shading >= 0)
                out << '\n';
            shading = static_cast<int>(plg::shading_type_of(code));
            out << "    ";
            if (shading < 4)
                out << shading_names[shading];
            else
                out << "shading type " << shading;
            out << ": ";
        } else {
            out << ", ";
        }
        write_code(out, code);
        out << " (" << static_cast<long long>(count) << ')';
    }
    out << '\n';
}

} // namespace

void write_object_summary(plg::TextWriter &out, const plg::Object &object) {
    out << "object " << (object.name.empty() ? "(no name)" : object.name) << " (line "
        << static_cast<long long>(object.header_line)
        << "): " << plural(object.vertices.size(), "vertex", "vertices") << ", "
        << plural(object.polygons.size(), "polygon", "polygons") << '\n';
    write_sizes(out, object);
    write_bounding_box(out, object);
    write_codes(out, object);
}

void write_problem(plg::TextWriter &out, std::string_view file, const Problem &problem) {
    out << file << ':' << static_cast<long long>(problem.line) << ": " << problem.text << '\n';
}

} // namespace plgview
