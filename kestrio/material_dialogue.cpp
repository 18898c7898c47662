/*
 * Asks the user for a material's surface and turns the answers into one 16-bit code.
 * ask_surface_code runs the exchange and prints the result; ask_answers reads the shading key,
 * picks the prompts that suit it and collects the numbers through ask_number;
 * compose_material_code, which needs no console, makes the code from them. When the input ends at
 * a prompt, control leaves through end_of_input_at_prompt and no code is returned.
 */
#include "kestrio/material_dialogue.hpp"

#include "kestrio/kestrio.hpp"
#include "plg/surface_code.hpp"

#include <string>

namespace kestrio {

namespace {

// "\n\n  1 = Red" first, "\n 15 = Lt Gray\n" last: the numbers right-aligned
// in three places.
void print_colour_list(plg::TextWriter &out) {
    out << '\n';
    for (unsigned colour = 1; colour <= 15; ++colour)
        out << (colour < 10 ? "\n  " : "\n ") << colour << " = " << plg::base_colour_name(colour);
    out << '\n';
}

} // namespace

std::uint16_t compose_material_code(unsigned char key, std::int64_t first, std::int64_t second) {
    // The fixed number is cut to its low 16 bits, so 65537 gives 1 and -1 gives 65535; the second
    // number is not used.
    if (key == 'F' || key == 'f')
        return static_cast<std::uint16_t>(first);
    plg::Shading shading = key == 'M' || key == 'm'   ? plg::Shading::metal
                           : key == 'G' || key == 'g' ? plg::Shading::glass
                                                      : plg::Shading::cosine;
    return plg::compose_surface_code(shading, static_cast<unsigned>(first),
                                     static_cast<unsigned>(second));
}

std::uint16_t MaterialDialogue::ask_surface_code(std::string_view name) {
    const std::uint16_t code = ask_answers(name);
    out_ << "\nResulting cidx = ";
    plg::write_surface_code(out_, plg::CodeForm::decimal, code);
    out_ << " (";
    plg::write_surface_code(out_, plg::CodeForm::decimal, code);
    out_ << ")\n";
    return code;
}

std::uint16_t MaterialDialogue::ask_answers(std::string_view name) {
    out_ << "\nMaterial " << name << " Fixed/Cosine/Metal/Glass: ";
    auto key = console_.read_key();
    if (!key)
        end_of_input_at_prompt(name);
    const char *colour_prompt;
    const char *parameter_prompt;
    switch (*key) {
    case 'F':
    case 'f':
        // F returns before the colour list is shown, as its one number is already the whole code.
        return compose_material_code(*key, ask_number("\nFixed color index ->", name), 0);
    case 'M':
    case 'm':
        colour_prompt = "\nMetal base color: (1 - 15) ->";
        parameter_prompt = "\nColor cycle offset (0 - 255) ->";
        break;
    case 'G':
    case 'g':
        colour_prompt = "\nGlass base color: (1 - 15) ->";
        parameter_prompt = "\nColor cycle offset (0 - 255) ->";
        break;
    default:
        colour_prompt = "\nCosine base color: (1 - 15) ->";
        parameter_prompt = "\nBase color brightness (0 - 255) ->";
        break;
    }
    print_colour_list(out_);
    // Two statements keep the prompts in order: as arguments of one call, the numbers could be
    // asked for in either order.
    std::int64_t base_colour = ask_number(colour_prompt, name);
    std::int64_t parameter = ask_number(parameter_prompt, name);
    return compose_material_code(*key, base_colour, parameter);
}

std::int64_t MaterialDialogue::ask_number(const char *prompt, std::string_view name) {
    // An answer that is neither a number nor the end of input repeats the prompt. The range that
    // the prompt names is not checked here.
    for (;;) {
        out_ << prompt;
        NumberAnswer answer = console_.read_number();
        if (answer.kind == NumberAnswer::number)
            return answer.value;
        if (answer.kind == NumberAnswer::end_of_input)
            end_of_input_at_prompt(name);
    }
}

void MaterialDialogue::end_of_input_at_prompt(std::string_view name) {
    fail(status_failed,
         "\nEnd of input: no surface given for material " + std::string(name) + '\n');
}

} // namespace kestrio
