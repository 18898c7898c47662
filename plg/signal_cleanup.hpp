// What a run must undo if a signal ends it: temporary files not yet renamed
// into place, and a terminal left without echo. One handler, installed once,
// does both and then ends the program as the signal would have.
#pragma once

#include <csignal>
#include <termios.h>

namespace plg {

// Installs the handler for every catchable signal that ends a process by
// default, the real-time signals and those a fault raises included (those
// that the process was told to ignore, or handles itself, stay as they are).
// Safe to call any number of times.
void install_signal_cleanup();

// A temporary file to remove if a signal ends the run; `path` must live until
// it is forgotten. Remembers at most a few at a time.
void remember_temporary_file(const char *path);
void forget_temporary_file(const char *path);

// The terminal mode to put back if a signal ends the run while the terminal
// on `fd` is in another mode.
void remember_terminal_mode(int fd, const termios &mode);
void forget_terminal_mode();

// For as long as it lives, the signals sent to end a program wait: between
// making a temporary file and remembering it, say, none may come. (A fault
// cannot wait; it still cleans up.)
class SignalsBlocked {
  public:
    SignalsBlocked();
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked &) = delete;
    SignalsBlocked &operator=(const SignalsBlocked &) = delete;

  private:
    sigset_t previous_;
};

} // namespace plg
