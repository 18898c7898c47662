// Writing text in the DOS manner: every line feed goes out as a carriage return
// and a line feed, on standard output, standard error and every file the tools
// write. Everything else in the code writes plain "\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

class TextWriter {
  public:
    explicit TextWriter(ByteSink &sink, bool flush_each_write = false)
        : sink_(sink), flush_each_write_(flush_each_write) {
        buf_.reserve(buffer_size);
    }
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    TextWriter &operator<<(std::string_view s);
    TextWriter &operator<<(const char *s) { return *this << std::string_view(s); }
    TextWriter &operator<<(const std::string &s) { return *this << std::string_view(s); }
    TextWriter &operator<<(char c);
    TextWriter &operator<<(int v) { return write_integer(v); }
    TextWriter &operator<<(long v) { return write_integer(v); }
    TextWriter &operator<<(long long v) { return write_integer(v); }
    TextWriter &operator<<(unsigned v) { return write_integer(static_cast<long long>(v)); }
    // Bytes as they stand: line feeds are not turned into CR LF.
    TextWriter &write_bytes(std::string_view bytes);

    // Hands everything buffered to the sink; false once any write has failed.
    bool flush();
    // Drops what is buffered and writes nothing more: the sink is gone.
    void abandon() {
        buf_.clear();
        failed_ = true;
    }
    bool failed() const { return failed_; }
    // True when nothing was written yet or the last thing written ended a line.
    bool at_line_start() const { return at_line_start_; }
    // The errno of the first failed write, 0 if none failed.
    int error_number() const { return error_number_; }

  private:
    static constexpr std::size_t buffer_size = 64 * 1024;
    TextWriter &write_integer(long long v);
    void append_raw(const char *data, std::size_t n);

    ByteSink &sink_;
    std::string buf_;
    bool flush_each_write_;
    bool failed_ = false;
    int error_number_ = 0;
    bool at_line_start_ = true;
};

} // namespace plg
