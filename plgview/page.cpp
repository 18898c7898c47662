/*
 * Builds the HTML page as one string and writes it to a file. page_of sets the fixed markup, style
 * and script around one block of JSON from data_of, which takes objects, shapes and findings by
 * the same index, so the three lists must have the same length and order. Text reaches the page by
 * two ways: JsonText escapes what stands in the data, html_text what stands in the title. Surface
 * codes are numbered in a shared Looks while the objects are written, so their table comes after
 * the objects.
 */
#include "plgview/page.hpp"

#include "plgview/colours.hpp"
#include "plgview/font.hpp"
#include "plgview/page_data.hpp"
#include "plgview/page_parts.hpp"
#include "plgview/report.hpp"
#include "plgview/shapes.hpp"

#include "plg/object_faults.hpp"
#include "plg/replacing_file.hpp"
#include "plg/text_output.hpp"

#include <algorithm>
#include <map>

namespace plgview {

namespace {

using Numbers = std::vector<std::uint32_t>;

// Narrows to the 32 bits a packed list holds; a value of 2^32 or more would wrap.
std::uint32_t number_of(std::size_t n) { return static_cast<std::uint32_t>(n); }

// The channels are widened to std::int64_t to pick the integer overload of number; a smaller
// integer type would convert equally well to double and be ambiguous.
void put_rgb(JsonText &json, Rgb colour) {
    json.begin_array().number(std::int64_t{colour.r}).number(std::int64_t{colour.g});
    json.number(std::int64_t{colour.b}).end_array();
}

void put_vector(JsonText &json, const Vector3 &v) {
    json.begin_array().number(v.x).number(v.y).number(v.z).end_array();
}

// The camera's right, up and toward, one after another.
void put_camera(JsonText &json, const Camera &camera) {
    // Nine numbers in one flat array, so up starts at index 3 and toward at index 6.
    json.begin_array();
    for (const Vector3 &v : {camera.right, camera.up, camera.toward})
        json.number(v.x).number(v.y).number(v.z);
    json.end_array();
}

// Like put_font and put_views, adds keys to the object data_of has open, so it must be called
// between that object's begin and end.
void put_colours(JsonText &json) {
    const std::pair<const char *, Rgb> colours[] = {
        {"background", background_colour}, {"backLight", back_stripe_light},
        {"backDark", back_stripe_dark},    {"signal", signal_colour},
        {"signalOutline", signal_outline}, {"edge", edge_colour},
        {"label", label_colour},           {"halo", label_halo},
    };
    json.key("colours").begin_object();
    for (const auto &[name, colour] : colours) {
        json.key(name);
        put_rgb(json, colour);
    }
    json.end_object();
}

// The letters of the labels: for each printable ASCII letter, from the blank
// up, a number per row whose bit c is the pixel of column c.
void put_font(JsonText &json) {
    constexpr char first = ' ', last = '~';
    // Row r of a letter stands at (letter - first) * glyph_height + r, so 'A' (65) starts at 33 *
    // 7 = 231. Five columns give at most 31, and the whole list packs into one byte a row.
    Numbers rows;
    for (char letter = first; letter <= last; ++letter)
        for (int row = 0; row < glyph_height; ++row) {
            std::uint32_t bits = 0;
            for (int column = 0; column < glyph_width; ++column)
                if (glyph_pixel(letter, column, row))
                    bits |= 1u << column;
            rows.push_back(bits);
        }
    json.key("font").begin_object();
    json.key("first").number(std::int64_t{first}).key("last").number(std::int64_t{last});
    json.key("width").number(std::int64_t{glyph_width});
    json.key("height").number(std::int64_t{glyph_height});
    json.key("advance").number(std::int64_t{glyph_advance});
    json.key("lineAdvance").number(std::int64_t{line_advance});
    json.key("rows").packed(rows);
    json.end_object();
}

// The views the page offers, and where it starts.
void put_views(JsonText &json, const PictureSettings &settings) {
    json.key("views").begin_array();
    for (View view : {View::top, View::front, View::side, View::iso}) {
        json.begin_object().key("name").string(view_name(view)).key("camera");
        put_camera(json, camera_of(view));
        json.end_object();
    }
    json.end_array();
    // panels_of gives four panels for View::all but the page starts from one camera, so iso takes
    // its place in a copy. A usable settings.from still wins over either, because panels_of looks
    // at it first.
    PictureSettings start = settings;
    if (start.view == View::all)
        start.view = View::iso;
    const Panel panel = panels_of(start).front();
    json.key("start").begin_object().key("label").string(panel.label).key("camera");
    put_camera(json, panel.camera);
    json.end_object();
    json.key("light");
    put_vector(json, light_direction);
}

// The distinct surface codes, each with its look under both shadings.
class Looks {
  public:
    // Returns the number a code got when first seen; a new code takes the count of codes before
    // it. Codes 7, 9, 7 give 0, 1, 0.
    std::uint32_t index_of(std::uint16_t code) {
        const auto [at, added] = index_.try_emplace(code, number_of(codes_.size()));
        if (added)
            codes_.push_back(code);
        return at->second;
    }
    // Writes the looks in the order of their numbers, so that a number from index_of is a position
    // in this array. A code first seen after this call would be missing from it.
    void put(JsonText &json) const {
        json.key("looks").begin_array();
        for (std::uint16_t code : codes_) {
            json.begin_object().key("code").number(std::int64_t{code});
            for (Shading shading : {Shading::all, Shading::renderer}) {
                const SurfaceLook look = surface_look(code, shading);
                json.key(shading == Shading::all ? "all" : "renderer").begin_object();
                json.key("base");
                put_rgb(json, look.base);
                json.key("lit").boolean(look.lit).end_object();
            }
            json.end_object();
        }
        json.end_array();
    }

  private:
    std::map<std::uint16_t, std::uint32_t> index_;
    std::vector<std::uint16_t> codes_;
};

// The object's lines of the report, without its name line.
std::string summary_of(const plg::Object &object, const PartCounts &parts) {
    // The inner scope ends both writers before sink.text is read, so the text is taken only once
    // they are done with the sink.
    plg::StringSink sink;
    {
        plg::TextWriter writer(sink);
        ReportWriter report(writer);
        write_object_summary(report, object, parts);
    }
    return sink.text;
}

// Flattens an object into parallel lists: codes and triangle counts go by polygon, triangles and
// outlines by face. The triangles carry no polygon number. With counts 2, 0, 1, a running sum
// gives triangles 0 and 1 to polygon 0 and triangle 2 to polygon 2, which holds only while the
// faces come in ascending polygon order, one for a polygon.
void put_object(JsonText &json, const plg::Object &object, const ObjectShape &shape,
                const Findings &findings, Looks &looks) {
    std::vector<std::int32_t> coordinates;
    coordinates.reserve(object.vertices.size() * 3);
    for (const plg::Vertex &v : object.vertices)
        coordinates.insert(coordinates.end(), {v.x, v.y, v.z});
    // Polygons without a face keep the count 0, so the list still has one entry for each polygon.
    Numbers triangle_counts(object.polygons.size(), 0), look_numbers, triangles, outlines, marked;
    // Every polygon's code is numbered, with or without a face, to keep this list in step with the
    // polygons.
    for (const plg::Polygon &polygon : object.polygons)
        look_numbers.push_back(looks.index_of(polygon.code));
    for (const Face &face : shape.faces) {
        triangle_counts[face.polygon] = number_of(face.triangles);
        if (face.marked)
            marked.push_back(number_of(face.polygon));
        for (std::size_t t = face.first_triangle; t < face.first_triangle + face.triangles; ++t) {
            // A triangle holds corner numbers within its own face: with first_corner 8, corner 2
            // is entry 10 of corner_vertices, which gives the vertex number in the object.
            for (std::uint32_t corner : shape.triangles[t])
                triangles.push_back(number_of(shape.corner_vertices[face.first_corner + corner]));
            outlines.push_back(shape.outlines[t]);
        }
    }
    Numbers points;
    for (std::size_t v : shape.point_vertices)
        points.push_back(number_of(v));
    json.begin_object().key("name").string(object.name).key("label").string(shape.name);
    json.key("line").number(object.header_line);
    json.key("summary").string(summary_of(object, findings.parts));
    json.key("vertices").packed(coordinates);
    json.key("polygonTriangles").packed(triangle_counts);
    json.key("looks").packed(look_numbers);
    json.key("triangles").packed(triangles);
    json.key("outlines").packed(outlines);
    json.key("marked").packed(marked);
    json.key("points").packed(points);
    json.end_object();
}

// The vertices a polygon's indices name, each once: where a polygon that
// cannot be filled is found.
Numbers corners_named(const plg::Object &object, std::size_t polygon) {
    // The polygon number is used unchecked, so it must be in range; put_problem passes one only
    // when the subject is a polygon.
    Numbers corners;
    for (std::int64_t index : object.indices_of(object.polygons[polygon]))
        if (plg::names_a_vertex_of(object, index))
            corners.push_back(static_cast<std::uint32_t>(index));
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

// problem.number counts polygons or vertices depending on the subject, and the key it is written
// under tells which. For any other subject neither key is written.
void put_problem(JsonText &json, const Problem &problem, std::size_t object_number,
                 const plg::Object &object) {
    json.begin_object().key("object").number(static_cast<std::int64_t>(object_number));
    json.key("line").number(problem.line).key("text").string(problem.text);
    const auto number = static_cast<std::int64_t>(problem.number);
    if (problem.subject == Subject::polygon) {
        json.key("polygon").number(number).key("corners").begin_array();
        for (std::uint32_t v : corners_named(object, problem.number))
            json.number(std::int64_t{v});
        json.end_array();
    } else if (problem.subject == Subject::vertex) {
        json.key("vertex").number(number);
    }
    json.end_object();
}

// The total comes from the counts, not from the lengths of the problem lists, so problems that
// were counted but not kept are reported as not listed too. With 250 counted, 40 kept and a limit
// of 100, 40 are listed and 210 are not.
void put_problems(JsonText &json, const std::vector<plg::Object> &objects,
                  const std::vector<Findings> &findings, std::size_t max_listed) {
    ProblemCounts counts;
    for (const Findings &f : findings)
        counts += f.counts;
    const std::size_t total = counts.total();
    json.key("problems").begin_object();
    json.key("total").number(static_cast<std::int64_t>(total));
    json.key("kinds").begin_array();
    for (const auto &[kind, count] : counts_by_kind(counts))
        json.string(count_words(kind, count));
    json.end_array();
    json.key("listed").begin_array();
    // One limit runs across all objects, so the first objects can use it up and leave later ones
    // with none listed.
    std::size_t listed = 0;
    for (std::size_t o = 0; o < findings.size(); ++o)
        for (const Problem &problem : findings[o].problems)
            if (listed < max_listed) {
                put_problem(json, problem, o, objects[o]);
                ++listed;
            }
    json.end_array();
    // The comparison also guards the unsigned subtraction, which would wrap if listed were the
    // larger.
    json.key("notListed")
        .string(total > listed ? not_listed_words(total - listed, max_listed) : "");
    json.end_object();
}

std::string data_of(const std::string &file, const std::vector<plg::Object> &objects,
                    const std::vector<ObjectShape> &shapes, const std::vector<Findings> &findings,
                    const PageSettings &settings) {
    const PictureSettings &picture = settings.picture;
    JsonText json;
    json.begin_object().key("file").string(file);
    json.key("size").number(std::int64_t{picture.size});
    // 0 means no labels, whether they are switched off or the picture is under 96 pixels, where
    // label_scale gives 0 itself. A size of 512 gives 2.
    json.key("labelScale").number(std::int64_t{picture.labels ? label_scale(picture.size) : 0});
    json.key("markRadius").number(std::int64_t{mark_radius(picture.size)});
    json.key("shading").string(picture.shading == Shading::all ? "all" : "renderer");
    json.key("marks").boolean(settings.marks).key("edges").boolean(picture.edges);
    put_views(json, picture);
    put_colours(json);
    put_font(json);
    Looks looks;
    json.key("objects").begin_array();
    for (std::size_t o = 0; o < objects.size(); ++o)
        put_object(json, objects[o], shapes[o], findings[o], looks);
    json.end_array();
    // Only now has put_object numbered the codes of every object.
    looks.put(json);
    put_problems(json, objects, findings, settings.max_problems);
    json.end_object();
    return json.text();
}

// Text for the page's markup: the characters that mean something there as
// references, bytes from 0x80 up as the Latin-1 letters they are in PLG
// names, control characters as a stand-in.
std::string html_text(std::string_view text) {
    std::string html;
    for (char c : text) {
        // Without the cast, a byte such as 0xE9 would be negative where char is signed and be
        // taken for a control character. As 233 it is written as a numeric reference, which keeps
        // the title plain ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '&' || byte == '<' || byte == '>' || byte == '"' || byte == '\'' ||
            byte >= 0x80)
            html += "&#" + std::to_string(byte) + ';';
        else if (byte < 0x20 || byte == 0x7f)
            html += "&#xFFFD;";
        else
            html += c;
    }
    return html;
}

} // namespace

std::string page_of(const std::string &file, const std::vector<plg::Object> &objects,
                    const std::vector<ObjectShape> &shapes, const std::vector<Findings> &findings,
                    const PageSettings &settings) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       // Nothing may be fetched: the page holds all it shows.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
    page += html_text(file) + " - plgview</title>\n<style>\n";
    page += page_style;
    page += "</style>\n</head>\n<body>\n";
    page += page_body;
    // The data stands before the script, since an inline script runs as soon as the browser has
    // read it and finds only the elements above it. The JSON type keeps the browser from running
    // the data.
    page += "<script type=\"application/json\" id=\"plgview-data\">";
    page += data_of(file, objects, shapes, findings, settings);
    page += "</script>\n<script>\n";
    // Goes in unescaped, so the script's own text must never contain the closing tag of a script
    // element, which would end it early.
    page += page_script;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

// The page is in place only once commit returns true. Both create and commit are given error, so
// either can say what failed.
bool write_page_file(const std::string &page, const std::string &path, std::string &error) {
    std::unique_ptr<plg::ReplacingFile> file = plg::ReplacingFile::create(path, error);
    if (!file)
        return false;
    file->writer().write_bytes(page);
    return file->commit(error);
}

} // namespace plgview
