// Reading text in the DOS manner: every carriage return is dropped wherever it
// stands, and a Ctrl-Z byte (0x1A) ends the input. All tools read through here.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace plg {

// A raw source of bytes: a file descriptor or a memory buffer.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Fills up to n bytes; returns the number read, 0 at the end, -1 on a read error.
    virtual std::ptrdiff_t read(char *buf, std::size_t n) = 0;
    // Goes back to the first byte; false when the source cannot.
    virtual bool rewind() { return false; }
};

class FdSource final : public ByteSource {
  public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override;
    bool rewind() override;

  private:
    int fd_;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view data) : data_(data) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override;
    bool rewind() override {
        pos_ = 0;
        return true;
    }

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// A file opened by name for reading; owns its descriptor.
class FileSource final : public ByteSource {
  public:
    // Null when the file cannot be opened for reading (or is a directory).
    static std::unique_ptr<FileSource> open(const std::string &path);
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    std::ptrdiff_t read(char *buf, std::size_t n) override;
    bool rewind() override;

  private:
    explicit FileSource(int fd) : fd_(fd) {}
    int fd_;
};

// Buffered text reader over a ByteSource, with look-ahead for the number readers.
class TextReader {
  public:
    static constexpr int end = -1;

    explicit TextReader(ByteSource &source) : source_(source) {}
    TextReader(const TextReader &) = delete;
    TextReader &operator=(const TextReader &) = delete;

    // The character `ahead` places past the reading position, or `end`.
    int peek(std::size_t ahead = 0) {
        if (pos_ + ahead < len_)
            return static_cast<unsigned char>(buf_.get()[pos_ + ahead]);
        return peek_slow(ahead);
    }
    int get() {
        int c = peek();
        if (c != end)
            ++pos_;
        return c;
    }
    // Moves past n characters that peek() has already shown.
    void advance(std::size_t n) { pos_ += n; }
    // The next n characters, which peek() has already shown, as one view.
    std::string_view text(std::size_t n) const { return {buf_.get() + pos_, n}; }

    // Reads the next line without its line feed. False when the input is at
    // its end before any character of a line; `line` is then left as it was.
    bool read_line(std::string &line);
    // The same without a copy: `line` views the reader's buffer and stays
    // valid until the next call of any other member. The buffer grows to
    // hold the longest line.
    bool view_line(std::string_view &line);
    // Reads like fgets: up to and including the next line feed, at most `max`
    // characters. False when no character is left; `out` is then left as it was.
    bool read_chunk(std::string &out, std::size_t max);
    bool at_end() { return peek() == end; }
    // True when the source reported a read error (not the end of input).
    bool failed() const { return failed_; }
    // Starts again from the first byte of the source; false when it cannot.
    bool rewind();

  private:
    struct Free {
        void operator()(char *p) const;
    };

    int peek_slow(std::size_t ahead);
    bool fill();
    void make_room();

    ByteSource &source_;
    // Grown with realloc, which moves a large block by remapping its pages
    // instead of copying them, so a long line needs little more than its length.
    std::unique_ptr<char, Free> buf_;
    std::size_t capacity_ = 0;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool source_done_ = false;
    bool failed_ = false;
};

} // namespace plg
