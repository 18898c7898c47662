/*
 * Runs the tool from the parsed command line to the exit status. The input, a named file or
 * standard input, is read into objects; the chosen ones are examined, and their findings feed the
 * report, the picture and the page, in that order. Objects and findings are parallel lists matched
 * by position, and the shapes with marks are built at most once for picture and page together. A
 * failing step ends the run at once, so the status for problems found is given only after every
 * requested output has been written.
 */
#include "plgview/plgview.hpp"

#include "plgview/command_line.hpp"
#include "plgview/page.hpp"
#include "plgview/picture.hpp"
#include "plgview/png_file.hpp"
#include "plgview/problems.hpp"
#include "plgview/report.hpp"
#include "plgview/shapes.hpp"

#include "plg/command_line.hpp"
#include "plg/plg_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace plgview {

namespace {

// The name problems are reported under: the file as given.
std::string display_name(const Options &options) {
    return options.input == "-" ? "(standard input)" : options.input;
}

// Callers pass the message without a line end, which is added here.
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
    // A parse that returns normally does not prove that the whole input arrived, so the objects
    // are handed on only when the reader reports no failure.
    if (in.failed())
        fail(status_unreadable, "cannot read " + name);
    return objects;
}

// The objects named on the command line, in the file's order; every object
// when none is named. A name that no object has ends the run.
std::vector<plg::Object> chosen_objects(std::vector<plg::Object> objects, const Options &options,
                                        const std::string &name) {
    if (options.objects.empty())
        return objects;
    // All wanted names are checked before anything is removed, so one unknown name among several
    // still ends the run. Objects that share a wanted name are all kept.
    for (const std::string &wanted : options.objects)
        if (std::none_of(objects.begin(), objects.end(),
                         [&](const plg::Object &o) { return o.name == wanted; }))
            fail(status_no_such_object, name + " holds no object named '" + wanted + "'");
    std::erase_if(objects, [&](const plg::Object &o) {
        return std::find(options.objects.begin(), options.objects.end(), o.name) ==
               options.objects.end();
    });
    return objects;
}

// The report: each object, then the problems of all.
void report(const std::vector<plg::Object> &objects, const std::vector<Findings> &findings,
            const Options &options, const std::string &name, plg::TextWriter &out) {
    ReportWriter writer(out);
    std::vector<Problem> problems;
    ProblemCounts counts;
    for (std::size_t o = 0; o < objects.size(); ++o) {
        write_object_summary(writer, objects[o], findings[o].parts);
        // The limit holds for all objects together: with a limit of 10 and 7 problems gathered,
        // the room is 3, and an object with 5 adds its first 3. The inner min keeps the unsigned
        // difference from wrapping below 0.
        const std::size_t room =
            options.max_problems - std::min(options.max_problems, problems.size());
        const std::vector<Problem> &found = findings[o].problems;
        problems.insert(problems.end(), found.begin(),
                        found.begin() + static_cast<std::ptrdiff_t>(std::min(room, found.size())));
        // The counts are summed in full, also for problems that found no room in the list.
        counts += findings[o].counts;
    }
    write_problems(writer, name, problems, counts, options.max_problems);
}

void view(const Options &options, plg::TextReader &in, plg::Streams streams) {
    const std::string name = display_name(options);
    const std::vector<plg::Object> objects = chosen_objects(read_objects(in, name), options, name);
    std::vector<Findings> findings;
    bool problems = false;
    for (const plg::Object &object : objects) {
        // Each object may use the whole limit, since the others may have no problems; report()
        // cuts the joined list.
        findings.push_back(examine_object(object, options.max_problems));
        // The counts decide, not the kept texts, so a limit of 0 still leads to status_problems.
        problems = problems || findings.back().counts.total() > 0;
    }
    report(objects, findings, options, name, streams.out);
    // The shapes with every mark: what the page holds (it can hide the
    // marks), and what the picture draws when they are on. Made once.
    std::optional<std::vector<ObjectShape>> marked;
    // Call this only once the findings are complete: the first call gathers their marks in the
    // order of the objects and later calls return the same shapes. Nothing is built when no output
    // asks for it.
    const auto marked_shapes = [&]() -> const std::vector<ObjectShape> & {
        if (!marked) {
            std::vector<Marks> marks;
            for (const Findings &f : findings)
                marks.push_back(f.marks);
            marked = shapes_of(objects, marks);
        }
        return *marked;
    };
    if (!options.picture.empty()) {
        const Image image = options.marks ? draw_shapes(marked_shapes(), options.picture_settings)
                                          : draw_picture(objects, options.picture_settings);
        std::string error;
        if (!write_png_file(image, options.picture, error))
            fail(plg::status_output_failed, "could not write " + options.picture + ": " + error);
    }
    if (!options.page.empty()) {
        const PageSettings settings{options.picture_settings, options.marks, options.max_problems};
        std::string error;
        if (!write_page_file(page_of(name, objects, marked_shapes(), findings, settings),
                             options.page, error))
            fail(plg::status_output_failed, "could not write " + options.page + ": " + error);
    }
    if (problems)
        plg::fail(status_problems, ""); // the report lists them
}

} // namespace

void run_plgview(const plg::Arguments &args, plg::Streams streams) {
    const Options options = parse_command_line(args);
    if (options.action == Options::Action::help)
        return write_usage(streams.out);
    if (options.action == Options::Action::version)
        return plg::write_version(streams.out, tool.name);
    if (options.input == "-") {
        if (streams.interactive_input)
            streams.err << tool.name
                        << ": reading a PLG file from standard input (end it with Ctrl-D; usage: "
                        << usage_synopsis << ")\n";
        return view(options, streams.in, streams);
    }
    // Cleared so that an older error is not given as the reason. If opening fails with errno still
    // 0, the message falls back to the text for EISDIR.
    errno = 0;
    std::unique_ptr<plg::FileSource> file = plg::FileSource::open(options.input);
    if (!file)
        fail(status_unreadable,
             "cannot open " + options.input + ": " + std::strerror(errno != 0 ? errno : EISDIR));
    // The reader is built on *file, which therefore has to stay open until view() returns.
    plg::TextReader in(*file);
    view(options, in, streams);
}

} // namespace plgview
