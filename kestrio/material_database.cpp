#include "kestrio/material_database.hpp"

#include "kestrio/kestrio.hpp"
#include "kestrio/letter_case.hpp"
#include "plg/surface_code.hpp"

#include <cerrno>
#include <cstring>

namespace kestrio {

namespace {

std::string add_limit_message() {
    return "KerWham!\a Oh no! Repent!\a The end is near!\a"
           "You have tried to make more than " +
           std::to_string(MaterialDatabase::capacity) + " materials!";
}

std::string decimal_code(std::uint16_t code) {
    plg::StringSink sink;
    {
        plg::TextWriter text(sink);
        plg::write_surface_code(text, plg::CodeForm::decimal, code);
    }
    return sink.text;
}

} // namespace

void MaterialDatabase::load_material_database() {
    errno = 0;
    auto file = plg::FileSource::open(path_);
    if (!file) {
        // Only a file that is not there is a new database; one that cannot be
        // read would lose every answer given for it.
        if (errno == ENOENT) {
            out_ << "\nNo material database exist - new created!";
            return;
        }
        fail(status_failed, "\nCould not read material database " + path_ + ": " +
                                std::strerror(errno != 0 ? errno : EISDIR) + '\n');
    }
    plg::TextReader in(*file);
    read_entries(in);
    if (in.failed())
        fail(status_failed, "\nCould not read material database " + path_ + '\n');
}

void MaterialDatabase::read_entries(plg::TextReader &in) {
    MaterialPairs pairs(in);
    Material material;
    for (MaterialPairs::Result read; (read = pairs.next(material)) != MaterialPairs::end;) {
        if (read == MaterialPairs::unreadable) {
            out_ << "\nWarning: line " << pairs.line() << " of " << path_
                 << ": a material name without a decimal code after it; the rest of the line is "
                    "passed over";
            continue;
        }
        if (!codes_.try_emplace(folded_name(material.name), material.code).second)
            continue;
        if (codes_.size() >= capacity)
            fail(status_failed, "KerWham!\a Oh no!\a Please!\a Spare me this!\a Oh Oh!\a"
                                "MATERIALS.DEF has more than " +
                                    std::to_string(capacity) + " materials!");
    }
    if (pairs.unended_line() != 0)
        out_ << "\nWarning: line " << pairs.unended_line() << " of " << path_
             << ", the last, has no line end: a run stopped while it wrote may have cut it "
                "short; it is read as it stands";
}

std::uint16_t MaterialDatabase::material_surface_code(std::string_view name) {
    if (equal_ignoring_case(name, cache_name_))
        return cache_code_;
    std::string key = folded_name(name);
    if (const auto found = codes_.find(key); found != codes_.end()) {
        cache_name_.assign(name);
        cache_code_ = found->second;
        return cache_code_;
    }
    cache_name_.assign(name);
    cache_code_ = dialogue_.ask_surface_code(name);
    // The answers given before this one are kept; this one is not.
    if (codes_.size() + 1 >= capacity)
        fail(status_failed, add_limit_message());
    codes_.emplace(std::move(key), cache_code_);
    unsaved_.push_back(Material{std::string(name), cache_code_});
    if (save_unsaved_materials() == Saved::file_full)
        fail(status_failed, add_limit_message());
    return cache_code_;
}

MaterialDatabase::Saved MaterialDatabase::save_unsaved_materials() {
    if (unsaved_.empty())
        return Saved::all;
    SaveOutcome outcome;
    if (!append_materials(path_, unsaved_, capacity, outcome, save_error_))
        return Saved::not_written;
    unsaved_.clear();
    // This run keeps the code it used, so that its PLG file is one whole.
    for (const SaveOutcome::Conflict &conflict : outcome.saved_meanwhile)
        out_ << '\n'
             << conflict.name << " was saved meanwhile as " << decimal_code(conflict.saved_code)
             << "; this run used " << decimal_code(conflict.used_code) << " and did not save it";
    return outcome.full() ? Saved::file_full : Saved::all;
}

std::string MaterialDatabase::unsaved_message(Saved saved) const {
    if (saved == Saved::file_full)
        return add_limit_message() + '\n';
    // Split so that "??!" is not read as a trigraph.
    return "KerWham! Could not save material database!!?"
           "?!! (" +
           path_ + ": " + save_error_ + ")\n";
}

} // namespace kestrio
