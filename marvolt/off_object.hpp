// One OFF object's conversion: the settings its header fills and the three
// stages that run in turn (header, colours, geometry).
#pragma once

#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvolt {

enum class VertexOrder { clockwise, counter_clockwise };
enum class ColourKind { probe, none, generic, indexed };

struct ObjectSettings {
    std::string name;
    // Whole header lines, keyword and line end included, written as comments.
    std::optional<std::string> description;
    std::optional<std::string> author;
    std::optional<std::string> copyright;
    VertexOrder vertex_order = VertexOrder::clockwise;
    ColourKind colour_kind = ColourKind::probe;
    std::optional<std::string> colour_file;
    std::optional<std::string> geometry_file;
};

// Result codes of one object's conversion.
namespace result {
constexpr int done = 0;
constexpr int not_written = -1; // output not created or written, or type not polygon
constexpr int bad_geometry_format = -2;
constexpr int bad_geometry_type = -3;
constexpr int no_geometry_file = -4;
constexpr int no_counts = -5;
constexpr int bad_geometry_data = -6;
constexpr int coordinate_out_of_range = -7;
constexpr int too_many_vertices = -8;
} // namespace result

// The surface code of each polygon, in the order of the geometry file. Empty
// means no colour map: every polygon gets code 1.
using ColourMap = std::vector<std::int16_t>;

// Converts the object `input_name` into `input_name`.plg; messages go to
// `messages`. Returns a result code.
int convert_off_object(const std::string &input_name, double scale, plg::TextWriter &messages);

// Header stage. Returns result::done to go on, or the code that stops the object.
int read_off_header(plg::TextReader &header, const std::string &header_name,
                    const std::string &input_name, ObjectSettings &settings,
                    plg::TextWriter &messages);

// Colour stage.
ColourMap read_polygon_colors(const ObjectSettings &settings, const std::string &input_name,
                              plg::TextWriter &messages);
ColourMap read_indexed_colors(const std::string &file_name, plg::TextWriter &messages);
ColourMap read_generic_colors(const std::string &file_name, plg::TextWriter &messages);

// Geometry stage: writes the PLG text of the object to `plg`. Returns a result code.
int convert_geometry(const ObjectSettings &settings, const std::string &input_name, double scale,
                     const ColourMap &colours, plg::TextWriter &plg, plg::TextWriter &messages);

} // namespace marvolt
