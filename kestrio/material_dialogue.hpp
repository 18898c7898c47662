// The dialogue that asks the user for the surface of a material that
// material.def does not know: the shading type as one key, then a fixed colour
// index, or a base colour and a surface parameter.
#pragma once

#include "kestrio/console.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <string_view>

namespace kestrio {

// The surface code for a new material: key F takes the first number as the
// whole code; M, G and any other key make metal, glass and cosine codes from
// the base colour (its low four bits) and the low byte of the second number.
std::uint16_t compose_material_code(unsigned char key, std::int64_t first, std::int64_t second);

class MaterialDialogue {
  public:
    MaterialDialogue(plg::TextWriter &out, Console &console) : out_(out), console_(console) {}

    // Asks for the surface of material `name` and shows the code it makes.
    // Ends the run when the input ends before every answer is given.
    std::uint16_t ask_surface_code(std::string_view name);

  private:
    std::uint16_t ask_answers(std::string_view name);
    std::int64_t ask_number(const char *prompt, std::string_view name);
    [[noreturn]] void end_of_input_at_prompt(std::string_view name);

    plg::TextWriter &out_;
    Console &console_;
};

} // namespace kestrio
