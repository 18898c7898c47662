#include "kestrio/scene_reader.hpp"

#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"
#include "kestrio/scene_lines.hpp"
#include "plg/coordinates.hpp"
#include "plg/plg_writer.hpp"
#include "plg/run_failure.hpp"
#include "plg/signal_cleanup.hpp"

#include <string>

namespace kestrio {

namespace {

// The scene's lines that carry a keyword. `read_scene_line` passes over empty
// lines and lines that begin with a control character, a blank or a byte from
// 0x80 up (the indented page breaks of printed listings among them).
class SceneLineReader {
  public:
    explicit SceneLineReader(plg::TextReader &in) : in_(in) {}
    bool read_scene_line(std::string &line) {
        plg::stop_if_signal_held();
        while (in_.read_line(line)) {
            ++line_number_;
            if (!line.empty() && static_cast<unsigned char>(line[0]) > 0x20 &&
                static_cast<unsigned char>(line[0]) < 0x80)
                return true;
        }
        return false;
    }
    long line_number() const { return line_number_; }

  private:
    plg::TextReader &in_;
    long line_number_ = 0;
};

// Lights and cameras: lines that carry nothing for the PLG file.
constexpr std::string_view passed_over_keywords[] = {
    "Camera (",     "Position:",     "Target:",       "Direct light",
    "Light color:", "Spotlight to:", "Falloff size:", "Bank angle:"};

class SceneConverter {
  public:
    SceneConverter(plg::TextReader &scene, const std::string &scene_name, plg::TextWriter &plg,
                   plg::TextWriter &messages, MaterialDatabase &materials, float scale)
        : reader_(scene), scene_name_(scene_name), plg_(plg), messages_(messages),
          materials_(materials), scale_(scale) {}

    void convert() {
        for (;;) {
            if (pending_)
                pending_ = false;
            else if (!reader_.read_scene_line(line_))
                return;
            dispatch();
        }
    }

  private:
    void dispatch() {
        if (line_starts_with(line_, "Ambient light"))
            return;
        if (line_starts_with(line_, "Named object:"))
            return named_object();
        if (line_starts_with(line_, "Tri-mesh"))
            return tri_mesh();
        if (line_starts_with(line_, "Vertex list"))
            return processing("Vertex list...");
        if (line_starts_with(line_, "Vertex"))
            return vertex();
        if (line_starts_with(line_, "Face list:"))
            return processing("Face list");
        if (line_starts_with(line_, "Face "))
            return face();
        for (std::string_view keyword : passed_over_keywords)
            if (line_starts_with(line_, keyword))
                return;
        unrecognized();
    }

    void processing(std::string_view what) { messages_ << "\nProcesssing: " << what << "..."; }

    void named_object() {
        object_name_.assign(object_name_of(line_));
        processing(object_name_);
        underscore_blanks(object_name_);
    }

    void tri_mesh() {
        MeshCounts counts = mesh_counts_of(line_);
        plg::write_header(plg_, object_name_, counts.vertices, counts.polygons);
    }

    void vertex() {
        SceneVertex v = vertex_of(line_);
        try {
            std::int32_t x = plg::scale_toward_zero(v.x, scale_);
            std::int32_t y = plg::scale_toward_zero(v.y, scale_);
            std::int32_t z = plg::scale_toward_zero(v.z, scale_);
            plg::write_vertex(plg_, x, z, y);
        } catch (const plg::CoordinateRangeError &) {
            throw plg::RunFailure{status_failed,
                                  "\nCoordinate out of range in line " +
                                      std::to_string(reader_.line_number()) + " of " + scene_name_ +
                                      '\n',
                                  plg::RunFailure::output};
        }
    }

    void face() {
        SceneFace f = face_of(line_);
        make_material_name(f.material, material_);
        const std::uint16_t code = materials_.material_surface_code(material_);
        const std::int16_t indices[] = {f.a, f.b, f.c};
        plg::write_polygon(plg_, plg::CodeForm::decimal, code, indices);
        look_ahead_for_smoothing();
    }

    // A "Smooth" line that follows a face belongs to it and is dropped; any
    // other line is kept for the main loop.
    void look_ahead_for_smoothing() {
        if (!reader_.read_scene_line(line_))
            return;
        if (!line_starts_with(line_, "Smooth"))
            pending_ = true;
    }

    void unrecognized() {
        std::string_view word(line_);
        word = word.substr(0, word.find(' '));
        messages_ << "Unrecognized token in 3DS File\n'" << word
                  << "'\n(might be wrong file type)\a";
    }

    SceneLineReader reader_;
    const std::string &scene_name_;
    plg::TextWriter &plg_;
    plg::TextWriter &messages_;
    MaterialDatabase &materials_;
    float scale_;
    std::string line_;
    std::string object_name_;
    std::string material_;
    bool pending_ = false;
};

} // namespace

void convert_scene_lines(plg::TextReader &scene, const std::string &scene_name,
                         plg::TextWriter &plg, plg::TextWriter &messages,
                         MaterialDatabase &materials, float scale) {
    SceneConverter(scene, scene_name, plg, messages, materials, scale).convert();
}

} // namespace kestrio
