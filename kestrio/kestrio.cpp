#include "kestrio/kestrio.hpp"

#include "kestrio/material_database.hpp"
#include "kestrio/scene_reader.hpp"
#include "plg/command_line.hpp"
#include "plg/file_names.hpp"
#include "plg/numbers.hpp"
#include "plg/replacing_file.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrio {

namespace {

constexpr float default_scale = 10.0f;
constexpr const char *material_database_file = "material.def";

constexpr const char *usage =
    "KESTRIO 1.1 - converts 3D Studio ASCII scenes to PLG objects\n"
    "\nUsage: KESTRIO <fname> [<scale>]\n"
    "\n  Where <fname> is the name of the 3D Studio ASCII file without .ASC"
    "\n  and <scale> is the scalefactor used when transforming floating"
    "\n  point coordinates to integers. Default = 10.0\n";
// The usage text's usage line, which follows a wrong command line.
constexpr std::string_view usage_line = "Usage: KESTRIO <fname> [<scale>]\n";

// The argument without its suffix: everything from the last dot of its file
// name on, a dot in a folder name ("./scene", "../models/box") being none,
// and neither is the dot that begins a file name (".scene").
std::string base_name_of(const std::string &argument) {
    const std::size_t slash = argument.rfind('/');
    const std::size_t file_name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = argument.rfind('.');
    if (dot == std::string::npos || dot <= file_name)
        return argument;
    return argument.substr(0, dot);
}

// Every byte of a source, for one that cannot be read twice.
bool read_whole(plg::ByteSource &source, std::string &bytes) {
    char block[64 * 1024];
    std::ptrdiff_t got;
    while ((got = source.read(block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(got));
    return got == 0;
}

void convert_scene(const std::string &base_name, float scale, plg::TextWriter &out,
                   MaterialDatabase &materials) {
    const std::string scene_name = plg::file_with_suffix(base_name, ".asc");
    const std::string plg_name = base_name + ".plg";
    materials.load_material_database();
    errno = 0;
    auto scene = plg::FileSource::open(scene_name);
    if (!scene)
        fail(status_open_failed, "Could not open file(s): " + scene_name + ": " +
                                     std::strerror(errno != 0 ? errno : EISDIR) + '\n');
    std::string error;
    std::unique_ptr<plg::ReplacingFile> plg_file = plg::ReplacingFile::create(plg_name, error);
    if (!plg_file)
        fail(status_open_failed, "Could not open file(s): " + plg_name + ": " + error + '\n');
    // The scene is read twice; one that cannot go back to its start (a pipe)
    // is held in memory for that.
    std::string held;
    std::unique_ptr<plg::MemorySource> memory;
    if (!scene->rewind()) {
        if (!read_whole(*scene, held))
            fail(status_failed, "\nCould not read " + scene_name + '\n');
        memory = std::make_unique<plg::MemorySource>(held);
    }
    plg::ByteSource &source = memory ? static_cast<plg::ByteSource &>(*memory) : *scene;
    SceneLook look;
    {
        plg::TextReader first_look(source);
        look = look_at_scene(first_look);
        if (first_look.failed() || !source.rewind())
            fail(status_failed, "\nCould not read " + scene_name + '\n');
    }
    // Found before any question is asked, so that no answer is given in vain.
    if (look.vertex_after_face != 0)
        fail(status_failed, "\nThe vertex in line " + std::to_string(look.vertex_after_face) +
                                " of " + scene_name +
                                " comes after a face of its object; a PLG object lists all its "
                                "vertices before its faces\n");
    plg::TextReader scene_reader(source);
    convert_scene_lines(scene_reader, scene_name, look.meshes, plg_file->writer(), out, materials,
                        scale);
    if (scene_reader.failed())
        fail(status_failed, "\nCould not read " + scene_name + '\n');
    if (!plg_file->commit(error))
        fail(status_failed, "\nCould not write " + plg_name + ": " + error + '\n');
}

// The materials answered in a run are added to material.def as they are
// answered. Those that could not be are tried again however the run ends, and
// a database that still cannot be written adds its message to the failure's.
void convert_keeping_answers(const std::string &base_name, float scale, plg::TextWriter &out,
                             MaterialDatabase &materials) {
    using Saved = MaterialDatabase::Saved;
    try {
        convert_scene(base_name, scale, out, materials);
    } catch (plg::RunFailure &failure) {
        if (const Saved saved = materials.save_unsaved_materials(); saved != Saved::all) {
            if (!failure.message.empty() && !failure.message.ends_with('\n'))
                failure.message += '\n';
            failure.message += materials.unsaved_message(saved);
            failure.stream = plg::RunFailure::output;
        }
        throw;
    } catch (...) {
        materials.save_unsaved_materials();
        throw;
    }
    // The PLG file stays even when the database cannot be saved: it is complete.
    if (const Saved saved = materials.save_unsaved_materials(); saved != Saved::all)
        fail(status_failed, (out.at_line_start() ? "" : "\n") + materials.unsaved_message(saved));
}

// The console's failure message stands on lines of its own, so that it does
// not run on from a message that ends without a line end, and the shell's
// prompt starts on a line of its own after it (or after what was printed).
void end_console_line(plg::RunFailure &failure, const plg::TextWriter &out) {
    if (failure.stream != plg::RunFailure::output)
        return;
    if (!failure.message.empty() && !failure.message.starts_with('\n') && !out.at_line_start())
        failure.message.insert(0, 1, '\n');
    const bool message_ends_line =
        failure.message.empty() ? out.at_line_start() : failure.message.ends_with('\n');
    if (!message_ends_line)
        failure.message += '\n';
}

} // namespace

void run_kestrio(const plg::Arguments &args, plg::Streams streams, Console &console) {
    if (args.empty()) {
        streams.out << usage;
        return;
    }
    if (plg::answered_help_or_version(args, tool.name, usage, streams.out))
        return;
    // The scale is read only as the second and last argument.
    float scale = default_scale;
    if (args.size() == 2)
        scale = plg::number_argument<float>(args[1], "scale", usage_line);
    else
        plg::warn_of_extra_arguments(std::span(args).subspan(1), tool.name, streams.err);
    MaterialDatabase materials(material_database_file, streams.out, console);
    try {
        convert_keeping_answers(base_name_of(args[0]), scale, streams.out, materials);
    } catch (plg::RunFailure &failure) {
        end_console_line(failure, streams.out);
        throw;
    }
    if (!streams.out.at_line_start())
        streams.out << '\n';
}

void run_kestrio(const plg::Arguments &args, plg::Streams streams) {
    StandardConsole console(streams.in, streams.out);
    run_kestrio(args, streams, console);
}

} // namespace kestrio
