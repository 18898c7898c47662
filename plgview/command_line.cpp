#include "plgview/command_line.hpp"

#include "plgview/plgview.hpp"

#include <charconv>

namespace plgview {

namespace {

constexpr const char *usage_line =
    "usage: plgview [--view V] [--size N] [-o PICTURE.png] [FILE.plg | -]\n";

// A command line that cannot be followed: the message says why, the usage
// line follows it.
[[noreturn]] void usage_error(const std::string &message) {
    plg::fail(status_usage, message + '\n' + usage_line);
}

// "--name VALUE" or "--name=VALUE" (and "-o VALUE" or "-oVALUE"): the value,
// or nothing when `arg` is another option.
std::optional<std::string> option_value(const plg::Arguments &args, std::size_t &i,
                                        std::string_view long_name, std::string_view short_name) {
    std::string_view arg = args[i];
    std::string_view names[] = {long_name, short_name};
    for (std::string_view name : names) {
        if (name.empty() || arg.substr(0, name.size()) != name)
            continue;
        if (arg.size() == name.size()) {
            if (i + 1 >= args.size())
                usage_error("option " + std::string(name) + " needs a value");
            return args[++i];
        }
        if (name.size() > 2 && arg[name.size()] == '=')
            return std::string(arg.substr(name.size() + 1));
        if (name.size() == 2)
            return std::string(arg.substr(2));
    }
    return std::nullopt;
}

int size_of(const std::string &text) {
    int size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < smallest_size ||
        size > largest_size)
        usage_error("--size takes a number of pixels from " + std::to_string(smallest_size) +
                    " to " + std::to_string(largest_size) + ", not '" + text + "'");
    return size;
}

View view_of(const std::string &text) {
    if (std::optional<View> view = view_named(text))
        return *view;
    usage_error("--view takes iso, front, top, side or all, not '" + text + "'");
}

} // namespace

Options parse_command_line(const plg::Arguments &args) {
    Options options;
    bool file_given = false, options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!option) {
            if (file_given)
                usage_error("more than one file: '" + options.input + "' and '" + arg + "'");
            options.input = arg;
            file_given = true;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::help;
            return options;
        } else if (arg == "--version") {
            options.action = Options::Action::version;
            return options;
        } else if (auto view = option_value(args, i, "--view", "")) {
            options.view = view_of(*view);
        } else if (auto size = option_value(args, i, "--size", "")) {
            options.size = size_of(*size);
        } else if (auto picture = option_value(args, i, "--output", "-o")) {
            if (picture->empty() || *picture == "-")
                usage_error("-o takes the name of a PNG file");
            options.picture = *picture;
        } else {
            usage_error("unknown option '" + arg + "'");
        }
    }
    return options;
}

void write_usage(plg::TextWriter &out) {
    out << usage_line;
    out << "Reads a PLG file (standard input when FILE is - or missing), reports on every\n"
           "object in it and on the problems found, one per line as FILE:LINE: problem,\n"
           "and with -o draws the objects into a PNG picture.\n"
           "  --view V       iso (the default), front, top, side, or all (the four in a grid)\n"
           "  --size N       the picture's width and height in pixels, 16 to 4096 (default 512)\n"
           "  -o PICTURE     write the picture to the file PICTURE\n"
           "  -h, --help     show this text\n"
           "  --version      show the version\n"
           "Exit status: 0 no problem found, 1 problems found, 2 input that is not PLG or\n"
           "cannot be read, or a bad command line, 74 standard output or the picture could\n"
           "not be written.\n";
}

} // namespace plgview
