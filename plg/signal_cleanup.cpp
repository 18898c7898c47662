#include "plg/signal_cleanup.hpp"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace plg {

namespace {

// A signal handler may read these at any time, hence atomics and fixed tables.
constexpr int max_temporaries = 16;
std::atomic<const char *> temporaries[max_temporaries];

termios saved_terminal_mode;
std::atomic<int> terminal_fd{-1};

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void clean_up_and_reraise(int sig) {
    if (const int fd = terminal_fd.load(); fd >= 0)
        ::tcsetattr(fd, TCSANOW, &saved_terminal_mode);
    remove_temporary_files();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void install_signal_cleanup() {
    static const bool installed = [] {
        for (int sig : ending_signals) {
            struct sigaction current {};
            if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = clean_up_and_reraise;
            sigemptyset(&action.sa_mask);
            ::sigaction(sig, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

void remember_temporary_file(const char *path) {
    for (auto &slot : temporaries) {
        const char *empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

void forget_temporary_file(const char *path) {
    for (auto &slot : temporaries) {
        const char *expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

void remove_temporary_files() noexcept {
    for (auto &slot : temporaries)
        if (const char *path = slot.exchange(nullptr))
            ::unlink(path);
}

void remember_terminal_mode(int fd, const termios &mode) {
    terminal_fd = -1;
    saved_terminal_mode = mode;
    terminal_fd = fd;
}

void forget_terminal_mode() { terminal_fd = -1; }

} // namespace plg
