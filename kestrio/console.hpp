// Where the answers to the material prompts come from.
#pragma once

#include "plg/text_input.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <optional>

namespace kestrio {

struct NumberAnswer {
    enum Kind { number, not_a_number, end_of_input } kind;
    std::int64_t value = 0;
};

class Console {
  public:
    virtual ~Console() = default;
    // One key: the shading-type choice. Empty at the end of the input.
    virtual std::optional<unsigned char> read_key() = 0;
    // One number, read as "%d" reads it. An answer that is not a number has
    // the rest of its line read past, so that the prompt can be asked again.
    virtual NumberAnswer read_number() = 0;
};

// Answers from standard input. On a terminal the key is a fresh key press,
// taken without echo and without Enter; otherwise it is the next byte that is
// not a line end, so answers can be piped one per line. The output is flushed
// before each wait, so the prompt is on the screen.
class StandardConsole final : public Console {
  public:
    // `terminal_fd` is the descriptor behind `in` when it may be a terminal, or -1.
    StandardConsole(plg::TextReader &in, plg::TextWriter &out, int terminal_fd = -1);
    std::optional<unsigned char> read_key() override;
    NumberAnswer read_number() override;

  private:
    std::optional<unsigned char> read_terminal_key();
    void drop_rest_of_line();

    plg::TextReader &in_;
    plg::TextWriter &out_;
    int terminal_fd_;
    // A number has been read from the current line and its rest is still buffered.
    bool line_started_ = false;
};

} // namespace kestrio
