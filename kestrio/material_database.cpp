#include "kestrio/material_database.hpp"

#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"
#include "plg/numbers.hpp"
#include "plg/signal_cleanup.hpp"
#include "plg/surface_code.hpp"

#include <memory>

namespace kestrio {

// Split so that "??!" is not read as a trigraph.
const char *const save_failure_message = "KerWham! Could not save material database!!?"
                                         "?!!\n";

// "\n\n  1 = Red" first, "\n 15 = Lt Gray\n" last: the numbers right-aligned
// in three places.
void print_colour_list(plg::TextWriter &out) {
    out << '\n';
    for (unsigned colour = 1; colour <= 15; ++colour)
        out << (colour < 10 ? "\n  " : "\n ") << colour << " = " << plg::base_colour_name(colour);
    out << '\n';
}

std::uint16_t compose_material_code(unsigned char key, std::int64_t first, std::int64_t second) {
    if (key == 'F' || key == 'f')
        return static_cast<std::uint16_t>(first);
    plg::Shading shading = key == 'M' || key == 'm'   ? plg::Shading::metal
                           : key == 'G' || key == 'g' ? plg::Shading::glass
                                                      : plg::Shading::cosine;
    return plg::compose_surface_code(shading, static_cast<unsigned>(first & 15),
                                     static_cast<unsigned>(second & 0xFF));
}

void MaterialDatabase::load_material_database() {
    auto file = plg::FileSource::open(path_);
    if (!file) {
        out_ << "\nNo material database exist - new created!";
        return;
    }
    plg::TextReader in(*file);
    read_entries(in);
}

void MaterialDatabase::read_entries(plg::TextReader &in) {
    std::string line;
    for (long number = 1; in.read_line(line); ++number) {
        const MaterialLine parsed = parse_material_line(line);
        if (parsed.kind == MaterialLine::unreadable)
            out_ << "\nWarning: line " << number << " of " << path_
                 << " is not a material name and a code; passed over";
        if (parsed.kind != MaterialLine::material)
            continue;
        table_.push_back(Entry{std::string(parsed.name), parsed.code});
        if (table_.size() >= capacity)
            fail(status_failed, "KerWham!\a Oh no!\a Please!\a Spare me this!\a Oh Oh!\a"
                                "MATERIALS.DEF has more than " +
                                    std::to_string(capacity) + " materials!");
    }
    loaded_ = table_.size();
}

std::uint16_t MaterialDatabase::material_surface_code(std::string_view name) {
    if (equal_ignoring_case(name, cache_name_))
        return cache_code_;
    for (const Entry &entry : table_) {
        if (equal_ignoring_case(name, entry.name)) {
            cache_name_.assign(name);
            cache_code_ = entry.code;
            return entry.code;
        }
    }
    cache_name_.assign(name);
    std::uint16_t code = ask_surface_code(name);
    cache_code_ = code;
    table_.push_back(Entry{std::string(name), code});
    out_ << "\nResulting cidx = ";
    plg::write_surface_code(out_, plg::CodeForm::decimal, code);
    out_ << " (";
    plg::write_surface_code(out_, plg::CodeForm::decimal, code);
    out_ << ")\n";
    if (table_.size() >= capacity) {
        std::string message = "KerWham!\a Oh no! Repent!\a The end is near!\a"
                              "You have tried to make more than " +
                              std::to_string(capacity) + " materials!";
        // The answers given before this one are kept; this one is not.
        table_.pop_back();
        fail(status_failed, std::move(message));
    }
    return code;
}

std::uint16_t MaterialDatabase::ask_surface_code(std::string_view name) {
    out_ << "\nMaterial " << name << " Fixed/Cosine/Metal/Glass: ";
    auto key = console_.read_key();
    if (!key)
        end_of_input_at_prompt(name);
    const char *colour_prompt;
    const char *parameter_prompt;
    switch (*key) {
    case 'F':
    case 'f':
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
    std::int64_t base_colour = ask_number(colour_prompt, name);
    std::int64_t parameter = ask_number(parameter_prompt, name);
    return compose_material_code(*key, base_colour, parameter);
}

std::int64_t MaterialDatabase::ask_number(const char *prompt, std::string_view name) {
    for (;;) {
        out_ << prompt;
        NumberAnswer answer = console_.read_number();
        if (answer.kind == NumberAnswer::number)
            return answer.value;
        if (answer.kind == NumberAnswer::end_of_input)
            end_of_input_at_prompt(name);
    }
}

// A signal (Ctrl-C) while the prompt waited ends the input too, and then the
// run, without this message.
void MaterialDatabase::end_of_input_at_prompt(std::string_view name) {
    plg::stop_if_signal_held();
    fail(status_failed,
         "\nEnd of input: no surface given for material " + std::string(name) + '\n');
}

std::vector<Material> MaterialDatabase::new_materials() const {
    return {table_.begin() + static_cast<std::ptrdiff_t>(loaded_), table_.end()};
}

bool MaterialDatabase::save_new_materials() {
    if (table_.size() == loaded_)
        return true;
    std::string error;
    return append_materials(path_, new_materials(), error);
}

} // namespace kestrio
