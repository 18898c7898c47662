#include "kestrio/material_file.hpp"

#include "plg/letter_case.hpp"
#include "plg/numbers.hpp"
#include "plg/signal_cleanup.hpp"
#include "plg/surface_code.hpp"
#include "plg/text_output.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace kestrio {

namespace {

constexpr char ctrl_z = 0x1A;

bool fail(std::string &error, int number) {
    error = std::strerror(number != 0 ? number : EIO);
    return false;
}

// The materials that a text of material.def holds, by folded name: the
// first code of each name, as the reader takes it.
std::unordered_map<std::string, std::uint16_t> held_materials(std::string_view text) {
    plg::MemorySource source(text);
    plg::TextReader in(source);
    MaterialPairs pairs(in);
    std::unordered_map<std::string, std::uint16_t> held;
    Material material;
    for (MaterialPairs::Result read; (read = pairs.next(material)) != MaterialPairs::end;)
        if (read == MaterialPairs::pair)
            held.try_emplace(folded_name(material.name), material.code);
    return held;
}

// "NAME CODE" lines as kestrio writes them.
std::string material_lines(std::span<const Material> materials) {
    plg::StringSink sink;
    {
        plg::TextWriter lines(sink);
        for (const Material &material : materials) {
            lines << material.name << ' ';
            plg::write_surface_code(lines, plg::CodeForm::decimal, material.code);
            lines << '\n';
        }
    }
    return sink.text;
}

bool read_all(int fd, std::string &text) {
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::pread(fd, block, sizeof block, static_cast<off_t>(text.size()));
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            text.append(block, static_cast<std::size_t>(got));
    }
}

// Writes all of `bytes` at `offset`, or at the end of a file opened to append.
bool write_all(int fd, std::string_view bytes, off_t offset, bool at_end) {
    while (!bytes.empty()) {
        const ssize_t put = at_end ? ::write(fd, bytes.data(), bytes.size())
                                   : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

// Closes a descriptor, and so releases its lock, however the save ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The file named `path`, open to read and to append and exclusively locked;
// made when there is none. The lock is taken on the file itself; should
// another program have put a new file in its place meanwhile, that one is
// locked instead.
int open_locked(const std::string &path, std::string &error) {
    for (;;) {
        const int fd =
            ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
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

// Adds `lines` where the reader will see them: at the end, or, when a Ctrl-Z
// ends what is read of the file, in its place, the Ctrl-Z and what follows
// it moved on behind them. A write that fails puts the file back as it was.
bool add_lines(int fd, const std::string &text, std::size_t end, const std::string &lines,
               std::string &error) {
    const auto size = static_cast<off_t>(text.size());
    const auto at = static_cast<off_t>(end);
    bool written;
    if (end == text.size()) {
        written = write_all(fd, lines, size, true);
    } else {
        // A file opened to append writes only at its end.
        const int flags = ::fcntl(fd, F_GETFL);
        written = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_APPEND) == 0 &&
                  write_all(fd, lines + text.substr(end), at, false);
    }
    if (!written) {
        const int reason = errno;
        if (end != text.size())
            write_all(fd, std::string_view(text).substr(end), at, false);
        while (::ftruncate(fd, size) != 0 && errno == EINTR) {
        }
        return fail(error, reason);
    }
    // Durable before the run goes on, as the answer is the user's work.
    return ::fsync(fd) == 0 || fail(error, errno);
}

// A material.def that is not a regular file (a device, a FIFO) cannot be read
// again: the new lines are written to it as they stand.
bool is_special_file(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool write_to_special_file(const std::string &path, std::span<const Material> materials,
                           std::string &error) {
    const OpenFile file{::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return fail(error, errno);
    return write_all(file.fd, material_lines(materials), 0, true) || fail(error, errno);
}

} // namespace

std::string folded_name(std::string_view name) {
    std::string key(name);
    for (char &c : key)
        c = plg::fold_letter(c);
    return key;
}

void make_material_name(std::string_view text, std::string &name) {
    if (text.empty()) {
        name = "NO_MATERIAL";
        return;
    }
    name.assign(text);
    for (char &c : name)
        if (plg::is_space(static_cast<unsigned char>(c)))
            c = '_';
    // A line that begins with '#' is a comment.
    if (name.front() == '#')
        name.front() = '_';
}

bool MaterialPairs::next_data_line() {
    while (in_.read_chunk(line_, static_cast<std::size_t>(-1))) {
        ++number_;
        pos_ = 0;
        const bool ended = line_.back() == '\n';
        if (ended)
            line_.pop_back();
        plg::LineCursor cursor(line_);
        plg::skip_space(cursor);
        if (cursor.peek() == '#')
            continue;
        if (!ended && cursor.peek() >= 0)
            unended_line_ = number_;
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

bool append_materials(const std::string &path, std::span<const Material> materials,
                      std::size_t limit, SaveOutcome &outcome, std::string &error) {
    outcome = SaveOutcome{{}, SaveOutcome::npos};
    if (is_special_file(path))
        return write_to_special_file(path, materials, error);
    // An answer once given is kept: a signal that would end the run waits
    // until the file holds it.
    const plg::SignalsBlocked blocked;
    const OpenFile file{open_locked(path, error)};
    if (file.fd < 0)
        return false;
    std::string text;
    if (!read_all(file.fd, text))
        return fail(error, errno);
    const std::size_t end = std::min(text.find(ctrl_z), text.size());
    const std::string_view read = std::string_view(text).substr(0, end);
    std::unordered_map<std::string, std::uint16_t> held = held_materials(read);
    std::vector<Material> added;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const Material &material = materials[i];
        std::string key = folded_name(material.name);
        if (const auto found = held.find(key); found != held.end()) {
            if (found->second != material.code)
                outcome.saved_meanwhile.push_back({material.name, found->second, material.code});
            continue;
        }
        // The file never holds as many distinct names as the limit.
        if (held.size() + 1 >= limit) {
            outcome.first_not_saved = i;
            break;
        }
        held.emplace(std::move(key), material.code);
        added.push_back(material);
    }
    if (added.empty())
        return true;
    // A line without its line end, cut short or typed so, ends before the new ones.
    const bool line_open = !read.empty() && read.back() != '\n';
    return add_lines(file.fd, text, end, (line_open ? "\r\n" : "") + material_lines(added), error);
}

} // namespace kestrio
