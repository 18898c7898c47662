#include "plg/text_input.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace plg {

namespace {

// The first size of the buffer, and so of most reads. Each fresh page of
// memory costs about as much as a few reads, so larger blocks (cat(1) reads
// 128 KiB) measured slower for inputs of a few megabytes.
constexpr std::size_t block_size = 32 * 1024;
constexpr char ctrl_z = 0x1A;

std::ptrdiff_t read_fd(int fd, char *buf, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, buf, n);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// The bytes from `from` up to `to`, which never stands before it.
std::size_t bytes_between(const void *from, const void *to) {
    return static_cast<std::size_t>(static_cast<const char *>(to) -
                                    static_cast<const char *>(from));
}

// Moves the bytes after the carriage return at `first_cr`, up to `stop`,
// down over it and the carriage returns after it, and returns the new end.
// Text with DOS line ends has one in every line: each stretch between two is
// found and moved by the library's vectorised routines.
char *drop_carriage_returns(char *first_cr, char *stop) {
    char *out = first_cr;
    for (char *from = first_cr + 1; from < stop;) {
        char *next = static_cast<char *>(std::memchr(from, '\r', bytes_between(from, stop)));
        if (next == nullptr)
            next = stop;
        std::memmove(out, from, bytes_between(from, next));
        out += next - from;
        from = next + 1;
    }
    return out;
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

void TextReader::Free::operator()(char *p) const { std::free(p); }

// Keeps the unread bytes at the front of the buffer, and doubles the buffer
// when they fill half of it: a long line takes a few reads and copies of its
// length in all, and ordinary lines never grow it past one block.
void TextReader::make_room() {
    if (pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (capacity_ > 0 && len_ <= capacity_ / 2)
        return;
    const std::size_t wanted = std::max(2 * capacity_, block_size);
    char *grown = static_cast<char *>(std::realloc(buf_.get(), wanted));
    if (grown == nullptr)
        throw std::bad_alloc();
    (void)buf_.release();
    buf_.reset(grown);
    capacity_ = wanted;
}

// Appends what the source gives into the free part of the buffer, dropping
// carriage returns and stopping for good at a Ctrl-Z. False when nothing more
// can come.
bool TextReader::fill() {
    if (source_done_)
        return false;
    make_room();
    const std::ptrdiff_t got = source_.read(buf_.get() + len_, capacity_ - len_);
    if (got <= 0) {
        failed_ = got < 0;
        source_done_ = true;
        return false;
    }
    char *in = buf_.get() + len_;
    char *stop = in + got;
    if (char *z = static_cast<char *>(std::memchr(in, ctrl_z, static_cast<std::size_t>(got)))) {
        stop = z;
        source_done_ = true;
    }
    char *first_cr = static_cast<char *>(std::memchr(in, '\r', bytes_between(in, stop)));
    len_ = bytes_between(buf_.get(), first_cr ? drop_carriage_returns(first_cr, stop) : stop);
    return true;
}

int TextReader::peek_slow(std::size_t ahead) {
    while (pos_ + ahead >= len_)
        if (!fill())
            return end;
    return static_cast<unsigned char>(buf_.get()[pos_ + ahead]);
}

bool TextReader::read_line(std::string &line) {
    if (peek() == end)
        return false;
    line.clear();
    for (;;) {
        const char *start = buf_.get() + pos_;
        std::size_t avail = len_ - pos_;
        if (const void *nl = std::memchr(start, '\n', avail)) {
            const std::size_t n = bytes_between(start, nl);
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

bool TextReader::view_line(std::string_view &line) {
    std::size_t scanned = 0; // bytes past pos_ known to hold no line feed
    for (;;) {
        const std::size_t avail = len_ - pos_;
        if (avail > scanned) {
            const char *start = buf_.get() + pos_;
            if (const void *nl = std::memchr(start + scanned, '\n', avail - scanned)) {
                const std::size_t n = bytes_between(start, nl);
                line = std::string_view(start, n);
                pos_ += n + 1;
                return true;
            }
            scanned = avail;
        }
        if (!fill()) {
            if (scanned == 0)
                return false;
            line = std::string_view(buf_.get() + pos_, scanned);
            pos_ += scanned;
            return true;
        }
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
