/*
 * Text gathers in one buffer that goes to the sink when it runs full or on flush. After a failed
 * write the sink gets nothing more but the buffer still empties, so callers may write on and check
 * for failure once at the end.
 */
#include "plg/text_output.hpp"

#include <cerrno>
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

void TextWriter::write_to_sink(const char *data, std::size_t n) {
    // Remembered for at_line_start, which has no last byte to look at once the buffer is empty.
    if (n > 0)
        sink_at_line_start_ = data[n - 1] == '\n';
    if (!failed_ && n > 0 && !sink_.write(data, n)) {
        failed_ = true;
        // EIO stands in when a sink fails without setting errno.
        error_number_ = errno != 0 ? errno : EIO;
    }
}

void TextWriter::append_raw(const char *data, std::size_t n) {
    // Flushing first keeps the order. A block under 32768 bytes then fits the emptied buffer; a
    // longer one bypasses it.
    if (n > static_cast<std::size_t>(limit_ - end_)) {
        flush();
        if (n >= buffer_size) {
            write_to_sink(data, n);
            return;
        }
    }
    if (n > 0) // `data` may be null when n is 0
        std::memcpy(end_, data, n);
    end_ += n;
}

TextWriter &TextWriter::operator<<(std::string_view s) {
    for (;;) {
        // "ab\ncd" goes out as "ab", CR LF, "cd"; a carriage return already in the text stays, so
        // "\r\n" becomes "\r\r\n".
        const void *nl = s.empty() ? nullptr : std::memchr(s.data(), '\n', s.size());
        if (nl == nullptr) {
            append_raw(s.data(), s.size());
            break;
        }
        const auto n = static_cast<std::size_t>(static_cast<const char *>(nl) - s.data());
        append_raw(s.data(), n);
        append_raw("\r\n", 2);
        s.remove_prefix(n + 1);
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

bool TextWriter::flush() {
    write_to_sink(buf_.get(), static_cast<std::size_t>(end_ - buf_.get()));
    end_ = buf_.get();
    return !failed_;
}

} // namespace plg
