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

// The surface code of each polygon, in the order of the geometry file. Empty
// means no colour map: every polygon gets code 1.
using ColourMap = std::vector<std::int16_t>;

// Converts the object that `argument` names into NAME.plg: NAME is the
// argument without a trailing .aoff, .geom, .pcol or .ipcol (in any letter
// case), and each of its files is NAME.ext or, failing that, NAME.EXT.
// Messages go to `messages`.
void convert_off_object(const std::string &argument, double scale, plg::TextWriter &messages);

// Header stage: reads `input_name`.aoff into the settings when it exists.
void read_header_stage(const std::string &input_name, ObjectSettings &settings,
                       plg::TextWriter &messages);

// Colour stage.
ColourMap read_polygon_colors(const ObjectSettings &settings, const std::string &input_name,
                              plg::TextWriter &messages);
ColourMap read_indexed_colors(const std::string &file_name, plg::TextWriter &messages);
ColourMap read_generic_colors(const std::string &file_name, plg::TextWriter &messages);

// Geometry stage: writes the PLG text of the object to `plg`.
void convert_geometry(const ObjectSettings &settings, const std::string &input_name, double scale,
                      const ColourMap &colours, plg::TextWriter &plg, plg::TextWriter &messages);

} // namespace marvolt
