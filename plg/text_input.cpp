#include "plg/text_input.hpp"

#include "plg/signal_cleanup.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plg {

namespace {

constexpr std::size_t block_size = 64 * 1024;
constexpr char ctrl_z = 0x1A;

// A read that a held signal interrupts ends as a failed read.
std::ptrdiff_t read_fd(int fd, char *buf, std::size_t n) {
    if (!wait_for_input(fd))
        return -1;
    for (;;) {
        ssize_t got = ::read(fd, buf, n);
        if (got >= 0 || errno != EINTR || held_signal() != 0)
            return got;
    }
}

} // namespace

std::ptrdiff_t FdSource::read(char *buf, std::size_t n) { return read_fd(fd_, buf, n); }

bool FdSource::rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

std::ptrdiff_t MemorySource::read(char *buf, std::size_t n) {
    std::size_t count = std::min(n, data_.size() - pos_);
    if (count == 0) // an empty view may hold a null pointer, which memcpy must not get
        return 0;
    std::memcpy(buf, data_.data() + pos_, count);
    pos_ += count;
    return static_cast<std::ptrdiff_t>(count);
}

std::unique_ptr<FileSource> FileSource::open(const std::string &path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(fd));
}

FileSource::~FileSource() { ::close(fd_); }

std::ptrdiff_t FileSource::read(char *buf, std::size_t n) { return read_fd(fd_, buf, n); }

bool FileSource::rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

// Appends one block of the source to the buffer, dropping carriage returns and
// stopping for good at a Ctrl-Z. False when nothing more can come.
bool TextReader::fill() {
    if (source_done_)
        return false;
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (buf_.size() < len_ + block_size)
        buf_.resize(len_ + block_size);
    std::ptrdiff_t got = source_.read(buf_.data() + len_, block_size);
    if (got <= 0) {
        failed_ = got < 0;
        source_done_ = true;
        return false;
    }
    char *in = buf_.data() + len_;
    char *stop = in + got;
    if (char *z = static_cast<char *>(std::memchr(in, ctrl_z, got))) {
        stop = z;
        source_done_ = true;
    }
    char *out = static_cast<char *>(std::memchr(in, '\r', stop - in));
    if (out == nullptr) {
        out = stop;
    } else {
        for (char *p = out; p != stop; ++p)
            if (*p != '\r')
                *out++ = *p;
    }
    len_ = out - buf_.data();
    return true;
}

int TextReader::peek_slow(std::size_t ahead) {
    while (pos_ + ahead >= len_)
        if (!fill())
            return end;
    return static_cast<unsigned char>(buf_[pos_ + ahead]);
}

bool TextReader::read_line(std::string &line) {
    if (peek() == end)
        return false;
    line.clear();
    for (;;) {
        const char *start = buf_.data() + pos_;
        std::size_t avail = len_ - pos_;
        if (const void *nl = std::memchr(start, '\n', avail)) {
            std::size_t n = static_cast<const char *>(nl) - start;
            line.append(start, n);
            pos_ += n + 1;
            return true;
        }
        line.append(start, avail);
        pos_ = len_;
        if (peek() == end)
            return true;
    }
}

bool TextReader::read_chunk(std::string &out, std::size_t max) {
    if (max == 0 || peek() == end)
        return false;
    out.clear();
    while (out.size() < max) {
        int c = get();
        if (c == end)
            break;
        out.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return true;
}

bool TextReader::rewind() {
    if (!source_.rewind())
        return false;
    pos_ = len_ = 0;
    source_done_ = false;
    failed_ = false;
    return true;
}

} // namespace plg
