#include "plg/text_output.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <unistd.h>

namespace plg {

bool FdSink::write(const char *data, std::size_t n) {
    while (n > 0) {
        ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

void TextWriter::append_raw(const char *data, std::size_t n) {
    if (n > 0)
        at_line_start_ = data[n - 1] == '\n';
    buf_.append(data, n);
    if (buf_.size() >= buffer_size)
        flush();
}

TextWriter &TextWriter::operator<<(std::string_view s) {
    while (!s.empty()) {
        std::size_t nl = s.find('\n');
        if (nl == std::string_view::npos) {
            append_raw(s.data(), s.size());
            break;
        }
        append_raw(s.data(), nl);
        append_raw("\r\n", 2);
        s.remove_prefix(nl + 1);
    }
    if (flush_each_write_)
        flush();
    return *this;
}

TextWriter &TextWriter::write_bytes(std::string_view bytes) {
    append_raw(bytes.data(), bytes.size());
    if (flush_each_write_)
        flush();
    return *this;
}

TextWriter &TextWriter::operator<<(char c) { return *this << std::string_view(&c, 1); }

TextWriter &TextWriter::write_integer(long long v) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    (void)ec;
    append_raw(digits, static_cast<std::size_t>(end - digits));
    if (flush_each_write_)
        flush();
    return *this;
}

bool TextWriter::flush() {
    if (!failed_ && !buf_.empty() && !sink_.write(buf_.data(), buf_.size())) {
        failed_ = true;
        error_number_ = errno != 0 ? errno : EIO;
    }
    buf_.clear();
    return !failed_;
}

} // namespace plg
