// Reading text a character at a time, with look-ahead: white space and words
// as every reader of the tools takes them. No locale takes part.
//
// A cursor is anything with `int peek(size_t ahead)` (a character, or -1 at
// the end), `void advance(size_t n)` and `std::string_view text(size_t n)`
// for characters already peeked. `LineCursor` below and `TextReader` are
// cursors; the number readers (plg/numbers.hpp) work on either.
#pragma once

#include <cstddef>
#include <string_view>

namespace plg {

// A cursor over one line (or any text held in memory).
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    int peek(std::size_t ahead = 0) const {
        std::size_t at = pos_ + ahead;
        return at < text_.size() ? static_cast<unsigned char>(text_[at]) : -1;
    }
    void advance(std::size_t n) { pos_ += n; }
    std::string_view text(std::size_t n) const { return text_.substr(pos_, n); }
    std::size_t position() const { return pos_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

template <class Cursor> void skip_space(Cursor &in) {
    while (is_space(in.peek()))
        in.advance(1);
}

// The next word: white space is skipped, then the word runs up to the next
// white space or the end. Empty when only white space is left. From a
// TextReader the word stays valid until the reader reads on.
template <class Cursor> std::string_view read_word(Cursor &in) {
    skip_space(in);
    std::size_t length = 0;
    for (int c; (c = in.peek(length)) >= 0 && !is_space(c);)
        ++length;
    const std::string_view word = in.text(length);
    in.advance(length);
    return word;
}

} // namespace plg
