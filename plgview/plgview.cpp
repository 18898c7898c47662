#include "plgview/plgview.hpp"

#include "plgview/command_line.hpp"
#include "plgview/picture.hpp"
#include "plgview/png_file.hpp"
#include "plgview/problems.hpp"
#include "plgview/report.hpp"

#include "plg/plg_reader.hpp"
#include "plg/version.hpp"

#include <cerrno>
#include <cstring>
#include <memory>

namespace plgview {

namespace {

// The name problems are reported under: the file as given.
std::string display_name(const Options &options) {
    return options.input == "-" ? "(standard input)" : options.input;
}

struct Reading {
    std::vector<plg::Object> objects;
    int status = status_no_problem;
};

Reading read_objects(plg::TextReader &in, const std::string &name, plg::TextWriter &err) {
    Reading reading;
    try {
        reading.objects = plg::read_plg_strictly(in);
    } catch (const plg::PlgReadError &e) {
        err << "plgview: " << name << ':' << static_cast<long long>(e.line()) << ": " << e.what()
            << '\n';
        reading.status = status_unreadable;
    }
    if (reading.status == status_no_problem && in.failed()) {
        err << "plgview: cannot read " << name << '\n';
        reading.status = status_unreadable;
    }
    return reading;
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

int view(const Options &options, plg::TextReader &in, plg::Streams streams) {
    const std::string name = display_name(options);
    Reading reading = read_objects(in, name, streams.err);
    if (reading.status != status_no_problem)
        return reading.status;
    const bool problems = report(reading.objects, name, streams.out);
    if (!options.picture.empty()) {
        const Image image = draw_picture(reading.objects, options.view, options.size);
        std::string error;
        if (!write_png_file(image, options.picture, error)) {
            streams.err << "plgview: could not write " << options.picture << ": " << error << '\n';
            return plg::output_failed_status;
        }
    }
    return problems ? status_problems : status_no_problem;
}

} // namespace

int run_plgview(const plg::Arguments &args, plg::Streams streams) {
    Options options;
    try {
        options = parse_command_line(args);
    } catch (const UsageError &e) {
        streams.err << "plgview: " << e.what() << '\n';
        write_usage_line(streams.err);
        return status_usage;
    }
    if (options.action == Options::Action::help) {
        write_usage(streams.out);
        return status_no_problem;
    }
    if (options.action == Options::Action::version) {
        streams.out << "plgview " << plg::suite_version << '\n';
        return status_no_problem;
    }
    if (options.input == "-")
        return view(options, streams.in, streams);
    errno = 0;
    std::unique_ptr<plg::FileSource> file = plg::FileSource::open(options.input);
    if (!file) {
        streams.err << "plgview: cannot open " << options.input << ": "
                    << std::strerror(errno != 0 ? errno : EISDIR) << '\n';
        return status_unreadable;
    }
    plg::TextReader in(*file);
    return view(options, in, streams);
}

} // namespace plgview
