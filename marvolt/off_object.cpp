// The conversion of one object: the header, colour and geometry stages in
// turn. The PLG file is written beside its target and renamed into place only
// when the whole object has converted, so a failed object never leaves a
// partial file nor spoils an earlier one of the same name.
#include "marvolt/off_object.hpp"

#include "marvolt/marvolt.hpp"

#include "plg/letter_case.hpp"
#include "plg/replacing_file.hpp"

#include <memory>
#include <string_view>

namespace marvolt {

namespace {

const char *order_name(VertexOrder order) {
    return order == VertexOrder::clockwise ? "clockwise" : "counter-clockwise";
}

// The object's name: the argument without a suffix of one of its files, so
// that "cube.geom" names the object cube. A name of nothing but the suffix
// keeps it.
std::string object_name_of(const std::string &argument) {
    for (std::string_view suffix : {".aoff", ".geom", ".pcol", ".ipcol"}) {
        const std::size_t length = argument.size() - suffix.size();
        if (argument.size() > suffix.size() && argument[length - 1] != '/' &&
            plg::equal_ignoring_case(std::string_view(argument).substr(length), suffix))
            return argument.substr(0, length);
    }
    return argument;
}

} // namespace

void convert_off_object(const std::string &argument, double scale, plg::TextWriter &messages) {
    const std::string input_name = object_name_of(argument);
    ObjectSettings settings;
    settings.name = input_name;
    messages << "Processing OFF file '" << input_name << "'...\n";

    const std::string output_name = input_name + ".plg";
    std::string error;
    std::unique_ptr<plg::ReplacingFile> output = plg::ReplacingFile::create(output_name, error);
    if (!output)
        fail("Could not create PLG output file '" + output_name + "'\n");
    read_header_stage(input_name, settings, messages);
    messages << "Vertex order = " << order_name(settings.vertex_order) << "\n";

    const ColourMap colours = read_polygon_colors(settings, input_name, messages);
    convert_geometry(settings, input_name, scale, colours, output->writer(), messages);
    if (!output->commit(error))
        fail("Could not write PLG output file '" + output_name + "': " + error + "\n");
    messages << "All done '" << input_name << "'\n";
}

} // namespace marvolt
