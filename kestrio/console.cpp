#include "kestrio/console.hpp"

#include "plg/numbers.hpp"
#include "plg/signal_cleanup.hpp"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace kestrio {

namespace {

// Non-canonical mode without echo for as long as it lives; input typed before
// it began is discarded, so only a key pressed after the prompt counts.
class RawTerminalMode {
  public:
    explicit RawTerminalMode(int fd) : fd_(fd) {
        if (::tcgetattr(fd, &saved_) != 0)
            return;
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        plg::install_signal_cleanup();
        plg::remember_terminal_mode(fd, saved_);
        active_ = true;
        ::tcsetattr(fd, TCSAFLUSH, &raw);
    }
    ~RawTerminalMode() {
        if (!active_)
            return;
        ::tcsetattr(fd_, TCSANOW, &saved_);
        plg::forget_terminal_mode();
    }
    RawTerminalMode(const RawTerminalMode &) = delete;
    RawTerminalMode &operator=(const RawTerminalMode &) = delete;

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

} // namespace

StandardConsole::StandardConsole(plg::TextReader &in, plg::TextWriter &out, int terminal_fd)
    : in_(in), out_(out),
      terminal_fd_(terminal_fd >= 0 && ::isatty(terminal_fd) ? terminal_fd : -1) {}

std::optional<unsigned char> StandardConsole::read_key() {
    if (terminal_fd_ >= 0)
        return read_terminal_key();
    out_.flush();
    int c;
    do
        c = in_.get();
    while (c == '\n');
    if (c == plg::TextReader::end)
        return std::nullopt;
    return static_cast<unsigned char>(c);
}

std::optional<unsigned char> StandardConsole::read_terminal_key() {
    // What is left of the line of a typed number is not a key press, and must
    // not answer the next number prompt either.
    if (line_started_)
        drop_rest_of_line();
    RawTerminalMode raw(terminal_fd_);
    out_.flush();
    unsigned char key = 0;
    ssize_t got = -1;
    while ((got = ::read(terminal_fd_, &key, 1)) < 0 && errno == EINTR) {
    }
    // Ctrl-D arrives as a byte in raw mode; it still means the end of the input.
    constexpr unsigned char end_of_transmission = 0x04;
    if (got != 1 || key == end_of_transmission)
        return std::nullopt;
    return key;
}

NumberAnswer StandardConsole::read_number() {
    out_.flush();
    plg::skip_space(in_);
    if (in_.at_end())
        return {NumberAnswer::end_of_input};
    if (auto value = plg::read_integer(in_)) {
        line_started_ = true;
        return {NumberAnswer::number, *value};
    }
    drop_rest_of_line();
    return {NumberAnswer::not_a_number};
}

// In canonical terminal mode a read returns one whole line, so the rest of the
// line is already buffered and this does not wait for more input.
void StandardConsole::drop_rest_of_line() {
    int c;
    do
        c = in_.get();
    while (c != '\n' && c != plg::TextReader::end);
    line_started_ = false;
}

} // namespace kestrio
