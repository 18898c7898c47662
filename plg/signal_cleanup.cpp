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

constexpr int ending_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL};

// Safe in a signal handler.
void clean_up() noexcept {
    if (const int fd = terminal_fd.load(); fd >= 0)
        ::tcsetattr(fd, TCSANOW, &saved_terminal_mode);
    for (auto &slot : temporaries)
        if (const char *path = slot.exchange(nullptr))
            ::unlink(path);
}

[[noreturn]] void reraise(int sig) noexcept {
    std::signal(sig, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(sig);
    ::_exit(128 + sig);
}

extern "C" void on_ending_signal(int sig) {
    clean_up();
    reraise(sig);
}

} // namespace

void install_signal_cleanup() {
    static const bool installed = [] {
        for (int sig : ending_signals) {
            // A signal that the process was told to ignore stays ignored, and
            // one that something else in it handles (a test harness) stays
            // with that handler.
            struct sigaction current {};
            if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0)
                continue;
            struct sigaction action {};
            action.sa_handler = on_ending_signal;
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

void remember_terminal_mode(int fd, const termios &mode) {
    terminal_fd = -1;
    saved_terminal_mode = mode;
    terminal_fd = fd;
}

void forget_terminal_mode() { terminal_fd = -1; }

SignalsBlocked::SignalsBlocked() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : ending_signals)
        sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &previous_);
}

SignalsBlocked::~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

} // namespace plg
