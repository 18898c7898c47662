#include "plg/replacing_file.hpp"

#include "plg/signal_cleanup.hpp"

#include <cerrno>
#include <climits>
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

// The path of an open descriptor, as the kernel resolved it.
std::string path_of(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    return n > 0 && static_cast<std::size_t>(n) < sizeof path
               ? std::string(path, static_cast<std::size_t>(n))
               : "";
}

// The folder part of a path, with its slash ("" for the current folder).
std::string folder_of(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool fail(std::string &error, int number) {
    error = std::strerror(number);
    return false;
}

} // namespace

// Where the output goes, once any link is followed.
struct ReplacingFile::Place {
    std::string path;
    bool exists = false;
    bool created = false; // made empty here, for a link that named no file
    struct stat st {};

    // Follows a link as an open would: through the kernel, which refuses what
    // an open would refuse (a link in a sticky folder that belongs to another
    // user, with protected symbolic links). A link that names no file gets an
    // empty one, as an open for writing would make.
    bool find(const std::string &named, std::string &error) {
        path = named;
        if (::lstat(named.c_str(), &st) != 0)
            return errno == ENOENT || fail(error, errno);
        exists = true;
        if (!S_ISLNK(st.st_mode))
            return true;
        int fd = ::open(named.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
            created = fd >= 0;
        }
        if (fd < 0)
            return fail(error, errno);
        const bool resolved = ::fstat(fd, &st) == 0 && !(path = path_of(fd)).empty();
        ::close(fd);
        if (!resolved) {
            if (created)
                ::unlink(named.c_str());
            return fail(error, EIO);
        }
        return true;
    }
    bool regular() const { return !exists || S_ISREG(st.st_mode); }
};

ReplacingFile::ReplacingFile(const Place &place, std::string temp, int fd)
    : target_(place.path), temp_(std::move(temp)), fd_(fd),
      mode_(place.exists && !place.created ? place.st.st_mode & 07777 : default_file_mode()),
      owner_(place.exists ? place.st.st_uid : static_cast<uid_t>(-1)),
      group_(place.exists ? place.st.st_gid : static_cast<gid_t>(-1)),
      created_target_(place.created), sink_(fd), writer_(sink_) {
    if (!temp_.empty())
        remember_temporary_file(temp_.c_str());
    if (created_target_)
        remember_temporary_file(target_.c_str());
}

std::unique_ptr<ReplacingFile> ReplacingFile::create(const std::string &target,
                                                     std::string &error) {
    install_signal_cleanup();
    Place place;
    {
        // What is made here, an empty file for a link that named none and the
        // temporary file, is remembered for the signal clean-up before a
        // signal can come.
        const SignalsBlocked blocked;
        if (!place.find(target, error))
            return nullptr;
        if (place.exists && S_ISDIR(place.st.st_mode)) {
            fail(error, EISDIR);
            return nullptr;
        }
        if (place.regular())
            return beside(place, error);
    }
    // A FIFO or a device is written as it stands, never replaced; opening a
    // FIFO waits for a reader, which a signal may end.
    const int fd = ::open(place.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        fail(error, errno);
        return nullptr;
    }
    return std::unique_ptr<ReplacingFile>(new ReplacingFile(place, "", fd));
}

std::unique_ptr<ReplacingFile> ReplacingFile::beside(const Place &place, std::string &error) {
    if (place.exists && !place.created && ::access(place.path.c_str(), W_OK) != 0) {
        fail(error, errno);
        return nullptr;
    }
    // A short name, so that any target name the file system can hold fits.
    std::string pattern = folder_of(place.path) + ".plg-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(error, errno);
        if (place.created)
            ::unlink(place.path.c_str());
        return nullptr;
    }
    return std::unique_ptr<ReplacingFile>(new ReplacingFile(place, std::string(name.data()), fd));
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (!open_)
        return;
    open_ = false;
    writer_.abandon();
    ::close(fd_);
    if (temp_.empty())
        return;
    // Forgotten only once gone, so that a signal in between still removes it.
    ::unlink(temp_.c_str());
    forget_temporary_file(temp_.c_str());
    if (created_target_) {
        ::unlink(target_.c_str());
        forget_temporary_file(target_.c_str());
    }
}

bool ReplacingFile::commit(std::string &error) {
    if (!open_)
        return fail(error, EBADF);
    open_ = false;
    bool ok = writer_.flush();
    int saved = writer_.error_number();
    if (temp_.empty()) {
        if (::close(fd_) != 0 && ok)
            ok = false, saved = errno;
        return ok || fail(error, saved != 0 ? saved : EIO);
    }
    // Root may keep another user's file theirs; others cannot give files away.
    if (ok && ::geteuid() == 0 && ::fchown(fd_, owner_, group_) != 0)
        ok = false, saved = errno;
    if (ok && (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0))
        ok = false, saved = errno;
    if (::close(fd_) != 0 && ok)
        ok = false, saved = errno;
    // Once renamed, the target is the new file, which a signal must not remove.
    const SignalsBlocked blocked;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
        ok = false, saved = errno;
    if (!ok)
        ::unlink(temp_.c_str());
    forget_temporary_file(temp_.c_str());
    if (!ok && created_target_)
        ::unlink(target_.c_str());
    if (created_target_)
        forget_temporary_file(target_.c_str());
    return ok || fail(error, saved != 0 ? saved : EIO);
}

} // namespace plg
