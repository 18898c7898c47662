// The conversion of one object: the header, colour and geometry stages in
// turn. The PLG file is written beside its target and renamed into place only
// when the whole object has converted, so a failed object never leaves a
// partial file nor spoils an earlier one of the same name.
#include "marvolt/off_object.hpp"

#include "marvolt/marvolt.hpp"

#include "plg/replacing_file.hpp"

#include <memory>

namespace marvolt {

namespace {

const char *order_name(VertexOrder order) {
    return order == VertexOrder::clockwise ? "clockwise" : "counter-clockwise";
}

} // namespace

void convert_off_object(const std::string &input_name, double scale, plg::TextWriter &messages) {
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
