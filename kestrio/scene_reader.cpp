#include "kestrio/scene_reader.hpp"

#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"
#include "kestrio/scene_lines.hpp"
#include "plg/object_names.hpp"
#include "plg/object_writer.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kestrio {

namespace {

// The scene's lines that carry a keyword. `read_scene_line` passes over empty
// lines and lines that begin with a control character, a blank or a byte from
// 0x80 up (the indented page breaks of printed listings among them).
class SceneLineReader {
  public:
    explicit SceneLineReader(plg::TextReader &in) : in_(in) {}
    // The line stays valid until the next one is read.
    bool read_scene_line(std::string_view &line) {
        while (in_.view_line(line)) {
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

// Lights, cameras and texture mapping: lines that carry nothing for the PLG file.
constexpr std::string_view passed_over_keywords[] = {
    "Camera (",      "Position:",     "Target:",     "Direct light", "Light color:",
    "Spotlight to:", "Falloff size:", "Bank angle:", "Near",         "Mapped"};

constexpr long shown_unrecognized_lines = 10;

bool is_vertex_line(std::string_view line) {
    return line_starts_with(line, "Vertex") && !line_starts_with(line, "Vertex list");
}

bool is_face_line(std::string_view line) {
    return line_starts_with(line, "Face ") && !line_starts_with(line, "Face list:");
}

// Scaled coordinates are truncated toward zero.
plg::ObjectStyle mesh_style(float scale) {
    return {plg::CodeForm::decimal,
            {scale, 1, plg::Rounding::toward_zero},
            status_failed,
            plg::RunFailure::output,
            "\n"};
}

class SceneConverter {
  public:
    SceneConverter(plg::TextReader &scene, const std::string &scene_name, plg::TextWriter &plg,
                   plg::TextWriter &messages, MaterialDatabase &materials, float scale)
        : reader_(scene), scene_name_(scene_name), plg_(plg), messages_(messages),
          materials_(materials), style_(mesh_style(scale)) {}

    void convert(const std::vector<plg::ObjectCounts> &found) {
        found_ = &found;
        for (;;) {
            if (pending_)
                pending_ = false;
            else if (!reader_.read_scene_line(line_))
                break;
            dispatch();
        }
        finish_mesh();
        count_unrecognized_lines_not_shown();
        if (meshes_ == 0)
            fail(status_failed,
                 "\nNo triangle mesh (no \"Tri-mesh\" line) in " + scene_name_ + '\n');
        if (meshes_ != found.size())
            changed_while_read();
    }

  private:
    void dispatch() {
        if (line_starts_with(line_, "Ambient light"))
            return;
        if (line_starts_with(line_, "Named object:"))
            return named_object();
        if (line_starts_with(line_, "Tri-mesh"))
            return tri_mesh();
        if (is_vertex_line(line_))
            return vertex();
        if (line_starts_with(line_, "Vertex list"))
            return processing("Vertex list...");
        if (is_face_line(line_))
            return face();
        if (line_starts_with(line_, "Face list:"))
            return processing("Face list");
        for (std::string_view keyword : passed_over_keywords)
            if (line_starts_with(line_, keyword))
                return;
        unrecognized();
    }

    void processing(std::string_view what) { messages_ << "\nProcesssing: " << what << "..."; }

    void named_object() {
        std::string name(object_name_of(line_));
        processing(name);
        object_name_ =
            std::make_shared<const std::string>(plg::readable_object_name(std::move(name)));
    }

    // The header line gives the counts of the lines found, pointing out
    // counts that differ from the announced ones.
    void tri_mesh() {
        finish_mesh();
        const MeshCounts announced = mesh_counts_of(line_);
        if (meshes_ == found_->size())
            changed_while_read();
        const plg::ObjectCounts found = (*found_)[meshes_++];
        // A face names a vertex in 16 bits: more vertices than that cannot all be named.
        if (found.vertices > plg::max_source_vertices)
            fail(status_failed, "\nObject " + *object_name_ + " has more than " +
                                    std::to_string(plg::max_source_vertices) +
                                    " vertices, more than its faces can name\n");
        if (found != plg::ObjectCounts{announced.vertices, announced.polygons})
            messages_ << "\nWarning: object " << *object_name_ << " announces "
                      << announced.vertices << " vertices and " << announced.polygons
                      << " faces, and holds " << found.vertices << " vertices and "
                      << found.polygon_lines << " faces";
        mesh_name_ = object_name_;
        mesh_.emplace(plg_, style_, *mesh_name_, found);
    }

    // A split, and the faces that the scale collapsed, are pointed out at the
    // end of the mesh.
    void finish_mesh() {
        if (!mesh_)
            return;
        if (!mesh_->complete())
            changed_while_read();
        if (mesh_->split())
            messages_ << "\nWarning: " << mesh_->split()->message(mesh_->name());
        if (const plg::CollapsedPolygons &collapsed = mesh_->collapsed_polygons();
            collapsed.count() > 0)
            messages_ << "\nWarning: object " << mesh_->name() << ": " << collapsed.message();
        mesh_.reset();
    }

    // The second reading found other lines than the first.
    [[noreturn]] void changed_while_read() {
        fail(status_failed, "\n" + scene_name_ + " changed while it was read\n");
    }

    // A vertex or face line before any "Tri-mesh" line belongs to no mesh.
    bool in_a_mesh(const char *what) {
        if (mesh_)
            return true;
        messages_ << "\nWarning: the " << what << " line " << reader_.line_number() << " of "
                  << scene_name_ << " belongs to no mesh and is passed over";
        return false;
    }

    void vertex() {
        if (!in_a_mesh("vertex"))
            return;
        // The first look found every vertex before the faces of its mesh.
        const plg::ObjectCounts written = mesh_->written();
        if (written.vertices == mesh_->counts().vertices || written.polygon_lines > 0)
            changed_while_read();
        const SceneVertex v = vertex_of(line_);
        mesh_->vertex(v.x, v.z, v.y);
    }

    void face() {
        if (!in_a_mesh("face")) {
            read_lines_of_face();
            return;
        }
        if (mesh_->written().polygon_lines == mesh_->counts().polygon_lines)
            changed_while_read();
        const long line_number = reader_.line_number();
        const SceneFace f = face_of(line_);
        // The material on the face line wins over the one on a line of its own.
        std::optional<std::string> material;
        if (f.material)
            material = std::string(*f.material);
        const std::optional<std::string> material_line = read_lines_of_face();
        if (!material)
            material = material_line;
        const plg::ObjectCounts written = mesh_->written();
        for (std::int64_t number : {f.a, f.b, f.c})
            if (!plg::names_a_vertex(plg::vertex_field(number), written.vertices))
                fail(status_failed, "\nFace " + std::to_string(written.polygon_lines) +
                                        " of object " + std::string(mesh_->name()) +
                                        " refers to vertex " + std::to_string(number) +
                                        ", which is not one of its " +
                                        std::to_string(written.vertices) + " vertices, in line " +
                                        std::to_string(line_number) + " of " + scene_name_ + '\n');
        make_material_name(material.value_or(""), material_);
        const plg::VertexIndex indices[] = {plg::vertex_field(f.a), plg::vertex_field(f.b),
                                            plg::vertex_field(f.c)};
        mesh_->polygon(materials_.material_surface_code(material_), indices);
    }

    // The lines that belong to the face line before it: its "Material:" line
    // and its "Smooth" line, in either order, each at most once. Returns the
    // material named there. Any other line is kept for the main loop.
    std::optional<std::string> read_lines_of_face() {
        std::optional<std::string> material;
        bool smoothing = false;
        while (reader_.read_scene_line(line_)) {
            if (!material && line_starts_with(line_, "Material:"))
                material = std::string(material_of(line_));
            else if (!smoothing && line_starts_with(line_, "Smooth"))
                smoothing = true;
            else {
                pending_ = true;
                break;
            }
        }
        return material;
    }

    // A file of another format has a message for every line: the first few
    // are shown, with one bell, and the rest counted at the end.
    void unrecognized() {
        if (++unrecognized_lines_ > shown_unrecognized_lines)
            return;
        std::string_view word(line_);
        word = word.substr(0, word.find(' '));
        messages_ << "\nUnrecognized token in 3DS File, line " << reader_.line_number() << "\n'"
                  << word << "'\n(might be wrong file type)";
        if (unrecognized_lines_ == 1)
            messages_ << '\a';
    }

    void count_unrecognized_lines_not_shown() {
        if (unrecognized_lines_ > shown_unrecognized_lines)
            messages_ << "\nUnrecognized tokens in "
                      << unrecognized_lines_ - shown_unrecognized_lines
                      << " more lines (not shown)";
    }

    SceneLineReader reader_;
    const std::string &scene_name_;
    plg::TextWriter &plg_;
    plg::TextWriter &messages_;
    MaterialDatabase &materials_;
    const plg::ObjectStyle style_;
    std::string_view line_;
    // The name, as written, is shared with the mesh being written, not
    // copied: an object's name may be as long as a line, and a "Named
    // object:" line within a mesh names the next one.
    std::shared_ptr<const std::string> object_name_ =
        std::make_shared<const std::string>(plg::readable_object_name(""));
    std::shared_ptr<const std::string> mesh_name_;
    std::string material_;
    const std::vector<plg::ObjectCounts> *found_ = nullptr;
    std::size_t meshes_ = 0;
    std::optional<plg::ObjectWriter> mesh_;
    bool pending_ = false;
    long unrecognized_lines_ = 0;
};

} // namespace

SceneLook look_at_scene(plg::TextReader &scene) {
    SceneLineReader reader(scene);
    SceneLook look;
    std::vector<plg::ObjectCounts> &meshes = look.meshes;
    std::string_view line;
    // The lines that belong to a face (Material, Smoothing) are none of
    // these, so counting the keywords counts what the conversion writes.
    while (reader.read_scene_line(line)) {
        if (line_starts_with(line, "Tri-mesh")) {
            meshes.emplace_back();
        } else if (!meshes.empty() && is_vertex_line(line)) {
            if (meshes.back().polygon_lines > 0 && look.vertex_after_face == 0)
                look.vertex_after_face = reader.line_number();
            ++meshes.back().vertices;
        } else if (!meshes.empty() && is_face_line(line)) {
            ++meshes.back().polygon_lines;
        }
    }
    return look;
}

void convert_scene_lines(plg::TextReader &scene, const std::string &scene_name,
                         const std::vector<plg::ObjectCounts> &found, plg::TextWriter &plg,
                         plg::TextWriter &messages, MaterialDatabase &materials, float scale) {
    SceneConverter(scene, scene_name, plg, messages, materials, scale).convert(found);
}

} // namespace kestrio
