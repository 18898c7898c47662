// A byte source that hands out its text in pieces of random size, as a pipe
// may, so that lines and numbers are cut at the end of a reader's buffer.
#pragma once

#include "plg/text_input.hpp"

#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>

class TricklingSource final : public plg::ByteSource {
  public:
    TricklingSource(std::string_view text, unsigned seed, std::size_t largest_piece)
        : text_(text), random_(seed), largest_piece_(largest_piece) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override {
        const std::size_t count =
            std::min({n, text_.size() - pos_, 1 + random_() % largest_piece_});
        std::memcpy(buf, text_.data() + pos_, count);
        pos_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::mt19937 random_;
    std::size_t largest_piece_;
};
