#include "kestrio/material_file.hpp"

#include "kestrio/letter_case.hpp"
#include "plg/numbers.hpp"
#include "plg/replacing_file.hpp"
#include "plg/signal_cleanup.hpp"
#include "plg/surface_code.hpp"
#include "plg/text_input.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrio {

namespace {

constexpr char ctrl_z = 0x1A;

bool fail(std::string &error, int number) {
    error = std::strerror(number);
    return false;
}

// The names of the materials that a text of material.def holds.
std::vector<std::string> names_in(std::string_view text) {
    plg::MemorySource source(text);
    plg::TextReader in(source);
    MaterialPairs pairs(in);
    std::vector<std::string> names;
    Material material;
    for (MaterialPairs::Result read; (read = pairs.next(material)) != MaterialPairs::end;)
        if (read == MaterialPairs::pair)
            names.push_back(std::move(material.name));
    return names;
}

bool holds_name(const std::vector<std::string> &names, std::string_view name) {
    for (const std::string &known : names)
        if (equal_ignoring_case(known, name))
            return true;
    return false;
}

std::string read_all(int fd) {
    std::string text;
    char block[64 * 1024];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof block)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(block, static_cast<std::size_t>(got));
    return text;
}

// The file named `path`, open and exclusively locked. The lock is taken on
// the file itself; since saving renames a new file into its place, the file
// locked must still be the one that the name gives once the lock is held.
int open_locked(const std::string &path, std::string &error) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return fail(error, errno), -1;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, named{};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        const int reason = locked != 0 ? errno : 0;
        ::close(fd);
        if (reason != 0)
            return fail(error, reason), -1;
    }
}

// The lines to add: each material the file does not hold yet.
std::string new_lines(const std::vector<Material> &materials, std::string_view text) {
    std::vector<std::string> names = names_in(text);
    plg::StringSink sink;
    {
        plg::TextWriter lines(sink);
        for (const Material &material : materials) {
            if (holds_name(names, material.name))
                continue;
            lines << material.name << ' ';
            plg::write_surface_code(lines, plg::CodeForm::decimal, material.code);
            lines << '\n';
            names.push_back(material.name);
        }
    }
    return sink.text;
}

bool write_file(const std::string &path, std::string_view text, std::string &error) {
    auto file = plg::ReplacingFile::create(path, error);
    if (!file)
        return false;
    file->writer().write_bytes(text);
    return file->commit(error);
}

// A material.def that is not a regular file (a device, a FIFO) cannot be read
// again and replaced: the new lines are written to it as they stand.
bool is_special_file(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

} // namespace

bool MaterialPairs::next_data_line() {
    while (in_.read_line(line_)) {
        ++number_;
        pos_ = 0;
        plg::LineCursor cursor(line_);
        plg::skip_space(cursor);
        if (cursor.peek() != '#')
            return true;
    }
    line_.clear();
    pos_ = 0;
    return false;
}

bool MaterialPairs::at_word() {
    for (;;) {
        while (pos_ < line_.size() && plg::is_space(static_cast<unsigned char>(line_[pos_])))
            ++pos_;
        if (pos_ < line_.size())
            return true;
        if (!next_data_line())
            return false;
    }
}

std::string_view MaterialPairs::word() {
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !plg::is_space(static_cast<unsigned char>(line_[pos_])))
        ++pos_;
    return std::string_view(line_).substr(start, pos_ - start);
}

MaterialPairs::Result MaterialPairs::next(Material &material) {
    if (!at_word())
        return end;
    const long name_line = number_;
    material.name = word();
    if (at_word()) {
        const std::size_t code_start = pos_;
        plg::LineCursor code(word());
        if (const auto value = plg::read_integer(code); value && code.peek() < 0) {
            material.code = static_cast<std::uint16_t>(*value);
            return pair;
        }
        // Go on at the line after the name's: the code's line, when it stood
        // on a later line (only blank and comment lines lie between), from
        // its start; else the next line.
        pos_ = number_ == name_line ? line_.size() : code_start;
    }
    failed_line_ = name_line;
    return unreadable;
}

bool append_materials(const std::string &path, const std::vector<Material> &materials,
                      std::string &error) {
    // An answer once given is kept: a signal that would end the run waits
    // until the file holds it.
    const plg::SignalsBlocked blocked;
    if (is_special_file(path))
        return write_file(path, new_lines(materials, {}), error);
    const int fd = open_locked(path, error);
    if (fd < 0)
        return false;
    const std::string text = read_all(fd);
    // A Ctrl-Z ends what is read of the file: new lines go before it.
    const std::size_t end = std::min(text.find(ctrl_z), text.size());
    const std::string_view read = std::string_view(text).substr(0, end);
    const std::string added = new_lines(materials, read);
    bool ok = true;
    if (!added.empty()) {
        const bool line_open = !read.empty() && read.back() != '\n';
        ok = write_file(
            path, std::string(read) + (line_open ? "\r\n" : "") + added + text.substr(end), error);
    }
    ::close(fd);
    return ok;
}

} // namespace kestrio
