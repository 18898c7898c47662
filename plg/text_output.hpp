// Writing text in the DOS manner: every line feed goes out as a carriage return
// and a line feed, on standard output, standard error and every file the tools
// write. Everything else in the code writes plain "\n".
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plg {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all n bytes; false on failure (errno tells why).
    virtual bool write(const char *data, std::size_t n) = 0;
};

class FdSink final : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(const char *data, std::size_t n) override;

  private:
    int fd_;
};

class StringSink final : public ByteSink {
  public:
    bool write(const char *data, std::size_t n) override {
        text.append(data, n);
        return true;
    }
    std::string text;
};

// Buffers what it is given and hands it to the sink in large blocks. Text
// longer than the buffer goes to the sink straight from where it stands, so
// a long line is never copied whole. The small writes a converter makes for
// every number (a blank, an integer) are inline and touch the sink only when
// the buffer is full.
class TextWriter {
  public:
    explicit TextWriter(ByteSink &sink, bool flush_each_write = false)
        : sink_(sink), buf_(std::make_unique_for_overwrite<char[]>(buffer_size)), end_(buf_.get()),
          limit_(buf_.get() + buffer_size), flush_each_write_(flush_each_write) {}
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    TextWriter &operator<<(std::string_view s);
    TextWriter &operator<<(const char *s) { return *this << std::string_view(s); }
    TextWriter &operator<<(const std::string &s) { return *this << std::string_view(s); }
    TextWriter &operator<<(char c) {
        if (c == '\n' || end_ == limit_ || flush_each_write_)
            return *this << std::string_view(&c, 1);
        *end_++ = c;
        return *this;
    }
    TextWriter &operator<<(int v) { return write_integer(v); }
    TextWriter &operator<<(long v) { return write_integer(v); }
    TextWriter &operator<<(long long v) { return write_integer(v); }
    TextWriter &operator<<(unsigned v) { return write_integer(v); }
    // Bytes as they stand: line feeds are not turned into CR LF.
    TextWriter &write_bytes(std::string_view bytes);

    // Direct writing, for text known to hold no line feed (digits, blanks):
    // `room(n)` returns where up to n bytes may be written (n at most
    // `max_room`), and `commit(end)` takes the bytes written up to `end`.
    // `put_line_end` writes the two bytes of a line end.
    static constexpr std::size_t max_room = 4096;
    char *room(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - end_) < n)
            flush();
        return end_;
    }
    void commit(char *end) {
        end_ = end;
        if (flush_each_write_)
            flush();
    }
    static char *put_line_end(char *at) {
        at[0] = '\r';
        at[1] = '\n';
        return at + 2;
    }

    // Hands everything buffered to the sink; false once any write has failed.
    bool flush();
    // Drops what is buffered and writes nothing more: the sink is gone.
    void abandon() {
        end_ = buf_.get();
        failed_ = true;
    }
    bool failed() const { return failed_; }
    // True when nothing was written yet or the last thing written ended a line.
    bool at_line_start() const {
        return end_ == buf_.get() ? sink_at_line_start_ : end_[-1] == '\n';
    }
    // The errno of the first failed write, 0 if none failed.
    int error_number() const { return error_number_; }

  private:
    // Few system calls, and few fresh pages of memory, which cost about as
    // much as a few writes each: 32 KiB measured best.
    static constexpr std::size_t buffer_size = 32 * 1024;
    static constexpr std::size_t max_integer_length = 20; // "-9223372036854775808"

    template <class Integer> TextWriter &write_integer(Integer v) {
        char *at = room(max_integer_length);
        commit(std::to_chars(at, at + max_integer_length, v).ptr);
        return *this;
    }
    void append_raw(const char *data, std::size_t n);
    void write_to_sink(const char *data, std::size_t n);

    ByteSink &sink_;
    std::unique_ptr<char[]> buf_;
    char *end_;   // the end of the buffered text
    char *limit_; // the end of the buffer
    bool flush_each_write_;
    bool failed_ = false;
    int error_number_ = 0;
    bool sink_at_line_start_ = true; // what was handed to the sink ended a line
};

} // namespace plg
