#include "plg/replacing_file.hpp"

#include "plg/signal_cleanup.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plg {

namespace {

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

ReplacingFile::ReplacingFile(std::string target, std::string temp, int fd, unsigned mode)
    : target_(std::move(target)), temp_(std::move(temp)), fd_(fd), mode_(mode), sink_(fd),
      writer_(sink_) {
    remember_temporary_file(temp_.c_str());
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
    forget_temporary_file(temp_.c_str());
    ::close(fd_);
    ::unlink(temp_.c_str());
}

bool ReplacingFile::commit(std::string &error) {
    if (!open_) {
        error = "file already closed";
        return false;
    }
    bool ok = writer_.flush();
    int saved = writer_.error_number();
    if (ok && (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0))
        ok = false, saved = errno;
    if (::close(fd_) != 0 && ok)
        ok = false, saved = errno;
    open_ = false;
    forget_temporary_file(temp_.c_str());
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
        ok = false, saved = errno;
    if (!ok) {
        ::unlink(temp_.c_str());
        error = std::strerror(saved != 0 ? saved : EIO);
    }
    return ok;
}

} // namespace plg
