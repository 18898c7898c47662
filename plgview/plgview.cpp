#include "plgview/plgview.hpp"

#include "plgview/command_line.hpp"
#include "plgview/picture.hpp"
#include "plgview/png_file.hpp"
#include "plgview/problems.hpp"
#include "plgview/report.hpp"

#include "plg/command_line.hpp"
#include "plg/plg_reader.hpp"

#include <cerrno>
#include <cstring>
#include <memory>

namespace plgview {

namespace {

// The name problems are reported under: the file as given.
std::string display_name(const Options &options) {
    return options.input == "-" ? "(standard input)" : options.input;
}

[[noreturn]] void fail(int status, std::string message) {
    plg::fail(status, std::move(message) + '\n');
}

std::vector<plg::Object> read_objects(plg::TextReader &in, const std::string &name) {
    std::vector<plg::Object> objects;
    try {
        objects = plg::read_plg_strictly(in);
    } catch (const plg::PlgReadError &e) {
        fail(status_unreadable, name + ':' + std::to_string(e.line()) + ": " + e.what());
    }
    if (in.failed())
        fail(status_unreadable, "cannot read " + name);
    return objects;
}

// The report: each object, then the problems; true when there are any.
bool report(const std::vector<plg::Object> &objects, const std::string &name,
            plg::TextWriter &out) {
    std::vector<Problem> problems;
    for (const plg::Object &object : objects) {
        write_object_summary(out, object);
        std::vector<Problem> found = find_problems(object);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    if (problems.empty()) {
        out << "problems: none\n";
        return false;
    }
    out << "problems: " << static_cast<long long>(problems.size()) << '\n';
    for (const Problem &problem : problems)
        write_problem(out, name, problem);
    return true;
}

void view(const Options &options, plg::TextReader &in, plg::Streams streams) {
    const std::string name = display_name(options);
    const std::vector<plg::Object> objects = read_objects(in, name);
    const bool problems = report(objects, name, streams.out);
    if (!options.picture.empty()) {
        const Image image = draw_picture(objects, options.view, options.size);
        std::string error;
        if (!write_png_file(image, options.picture, error))
            fail(plg::status_output_failed, "could not write " + options.picture + ": " + error);
    }
    if (problems)
        plg::fail(status_problems, ""); // the report lists them
}

} // namespace

void run_plgview(const plg::Arguments &args, plg::Streams streams) {
    const Options options = parse_command_line(args);
    if (options.action == Options::Action::help)
        return write_usage(streams.out);
    if (options.action == Options::Action::version) {
        return plg::write_version(streams.out, tool.name);
    }
    if (options.input == "-")
        return view(options, streams.in, streams);
    errno = 0;
    std::unique_ptr<plg::FileSource> file = plg::FileSource::open(options.input);
    if (!file)
        fail(status_unreadable,
             "cannot open " + options.input + ": " + std::strerror(errno != 0 ? errno : EISDIR));
    plg::TextReader in(*file);
    view(options, in, streams);
}

} // namespace plgview
