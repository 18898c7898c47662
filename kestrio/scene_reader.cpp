#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"
#include "kestrio/material_database.hpp"
#include "kestrio/run_ended.hpp"
#include "kestrio/scene_lines.hpp"
#include "plg/coordinates.hpp"
#include "plg/numbers.hpp"
#include "plg/plg_writer.hpp"
#include "plg/replacing_file.hpp"

#include <memory>

namespace kestrio {

namespace {

constexpr float default_scale = 10.0f;
constexpr const char *material_database_file = "material.def";

void print_usage(plg::TextWriter &out) {
    out << "KESTRIO 1.1 - converts 3D Studio ASCII scenes to PLG objects\n"
        << "\nUsage: KESTRIO <fname> [<scale>]\n"
        << "\n  Where <fname> is the name of the 3D Studio ASCII file without .ASC"
        << "\n  and <scale> is the scalefactor used when transforming floating"
        << "\n  point coordinates to integers. Default = 10.0\n";
}

// Everything from the last dot on is dropped, even a dot in a directory name.
std::string base_name_of(const std::string &argument) {
    return argument.substr(0, argument.rfind('.'));
}

// The scene's lines that carry a keyword. `read_scene_line` passes over empty
// lines and lines that begin with a control character, a blank or a byte from
// 0x80 up (the indented page breaks of printed listings among them).
class SceneLineReader {
  public:
    explicit SceneLineReader(plg::TextReader &in) : in_(in) {}
    bool read_scene_line(std::string &line) {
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
            messages_ << "\nCoordinate out of range in line " << reader_.line_number() << " of "
                      << scene_name_ << '\n';
            throw RunEnded{failure_status};
        }
    }

    void face() {
        SceneFace f = face_of(line_);
        make_material_name(f.material, material_);
        std::uint16_t code = materials_.material_surface_code(material_);
        plg::write_polygon_start_decimal(plg_, code, 3);
        plg::write_index(plg_, f.a);
        plg::write_index(plg_, f.b);
        plg::write_index(plg_, f.c);
        plg_ << '\n';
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

int convert_scene(const std::string &base_name, float scale, plg::TextWriter &out,
                  MaterialDatabase &materials) {
    std::string scene_name = base_name + ".asc";
    std::string plg_name = base_name + ".plg";
    materials.load_material_database();
    auto scene = plg::FileSource::open(scene_name);
    std::string error;
    std::unique_ptr<plg::ReplacingFile> plg_file;
    if (scene)
        plg_file = plg::ReplacingFile::create(plg_name, error);
    if (!scene || !plg_file) {
        out << "Could not open file(s)";
        return open_failed_status;
    }
    plg::TextReader scene_reader(*scene);
    SceneConverter(scene_reader, scene_name, plg_file->writer(), out, materials, scale).convert();
    if (scene_reader.failed()) {
        out << "\nCould not read " << scene_name << '\n';
        return failure_status;
    }
    if (!plg_file->commit(error)) {
        out << "\nCould not write " << plg_name << ": " << error << '\n';
        return failure_status;
    }
    // The PLG file stays even when the database cannot be saved: it is complete.
    return materials.save_material_database() ? 0 : failure_status;
}

} // namespace

int run_kestrio(const plg::Arguments &args, plg::Streams streams, Console &console) {
    if (args.empty()) {
        print_usage(streams.out);
        return 0;
    }
    float scale = default_scale;
    if (args.size() == 2)
        scale = plg::real_argument<float>(args[1]).value_or(default_scale);
    MaterialDatabase materials(material_database_file, streams.out, console);
    try {
        return convert_scene(base_name_of(args[0]), scale, streams.out, materials);
    } catch (const RunEnded &ended) {
        return ended.status;
    }
}

int run_kestrio(const plg::Arguments &args, plg::Streams streams) {
    StandardConsole console(streams.in, streams.out);
    return run_kestrio(args, streams, console);
}

} // namespace kestrio
