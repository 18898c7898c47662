#include "plg/replacing_file.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plg {

namespace {

// Temporary files in progress, for removal when a signal ends the program. A
// signal handler may read them at any time, hence atomics and a fixed table.
constexpr int max_temporaries = 16;
std::atomic<const char *> temporaries[max_temporaries];
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void remove_temporaries_and_reraise(int sig) {
    remove_temporary_files();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_signal_cleanup() {
    static const bool installed = [] {
        for (int sig : ending_signals) {
            struct sigaction current {};
            // A signal that the caller chose to ignore stays ignored.
            if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = remove_temporaries_and_reraise;
            sigemptyset(&action.sa_mask);
            ::sigaction(sig, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

void remember_temporary(const char *path) {
    for (auto &slot : temporaries) {
        const char *empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

void forget_temporary(const char *path) {
    for (auto &slot : temporaries) {
        const char *expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

// The mode a new file would get from open(..., 0666) under the current umask.
unsigned default_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// The file a symbolic link names, so that replacing it keeps the link (and
// updates the file the link is there to share); any other path as it is.
std::string followed_link(const std::string &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

} // namespace

void remove_temporary_files() noexcept {
    for (auto &slot : temporaries)
        if (const char *path = slot.exchange(nullptr))
            ::unlink(path);
}

ReplacingFile::ReplacingFile(std::string target, std::string temp, int fd, unsigned mode)
    : target_(std::move(target)), temp_(std::move(temp)), fd_(fd), mode_(mode), sink_(fd),
      writer_(sink_) {
    remember_temporary(temp_.c_str());
}

std::unique_ptr<ReplacingFile> ReplacingFile::create(const std::string &named_target,
                                                     std::string &error) {
    const std::string target = followed_link(named_target);
    unsigned mode = default_file_mode();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = std::strerror(EISDIR);
            return nullptr;
        }
        if (::access(target.c_str(), W_OK) != 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        mode = st.st_mode & 07777;
    }
    install_signal_cleanup();
    std::string pattern = target + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ReplacingFile>(
        new ReplacingFile(target, std::string(name.data()), fd, mode));
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (!open_)
        return;
    open_ = false;
    forget_temporary(temp_.c_str());
    ::close(fd_);
    ::unlink(temp_.c_str());
}

void ReplacingFile::write_bytes(const void *data, std::size_t size) {
    if (!open_ || bytes_error_ != 0 || !writer_.flush())
        return;
    if (!sink_.write(static_cast<const char *>(data), size))
        bytes_error_ = errno != 0 ? errno : EIO;
}

bool ReplacingFile::commit(std::string &error) {
    if (!open_) {
        error = "file already closed";
        return false;
    }
    bool ok = writer_.flush();
    int saved = writer_.error_number();
    if (ok && bytes_error_ != 0)
        ok = false, saved = bytes_error_;
    if (ok && (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0))
        ok = false, saved = errno;
    if (::close(fd_) != 0 && ok)
        ok = false, saved = errno;
    open_ = false;
    forget_temporary(temp_.c_str());
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
        ok = false, saved = errno;
    if (!ok) {
        ::unlink(temp_.c_str());
        error = std::strerror(saved != 0 ? saved : EIO);
    }
    return ok;
}

} // namespace plg
