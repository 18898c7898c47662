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

// Every signal whose default action ends a process and that a handler can
// catch. Those a fault raises (SIGSEGV and the like) end it too, and are
// caught so that a crash leaves no temporary file either; blocking cannot
// hold them, so only the others wait in SignalsBlocked.
constexpr int fault_signals[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
constexpr int sent_signals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2,
                                SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR};

// The signals sent to a process that end it: the list above and the
// real-time signals, whose numbers the C library gives at run time.
sigset_t sent_ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : sent_signals)
        sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaddset(&set, sig);
    return set;
}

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

// A signal that the process was told to ignore stays ignored, and one that
// something else in it handles (a test harness, a sanitizer) stays with that
// handler.
void catch_ending_signal(int sig) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_ONSTACK;
    // While one signal cleans up, the others wait: the clean-up runs once.
    action.sa_mask = sent_ending_signals();
    ::sigaction(sig, &action, nullptr);
}

// A fault that comes of an overflowing stack can only be handled on a stack
// of its own; one that something else set up stays.
void use_alternate_stack() {
    alignas(16) static char stack[64 * 1024];
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
        return;
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
}

} // namespace

void install_signal_cleanup() {
    static const bool installed = [] {
        use_alternate_stack();
        const sigset_t sent = sent_ending_signals();
        for (int sig = 1; sig < NSIG; ++sig)
            if (sigismember(&sent, sig) == 1)
                catch_ending_signal(sig);
        for (int sig : fault_signals)
            catch_ending_signal(sig);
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
    const sigset_t ending = sent_ending_signals();
    ::sigprocmask(SIG_BLOCK, &ending, &previous_);
}

SignalsBlocked::~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

} // namespace plg
