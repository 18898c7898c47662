// An output file that is written beside its target under a temporary name and
// renamed into place only when complete. Until then an earlier file of that
// name stays as it was; a file that is never committed leaves nothing behind.
#pragma once

#include "plg/text_output.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace plg {

class ReplacingFile {
  public:
    // Starts the temporary file. Null when it cannot be created, or when the
    // target is a directory or an existing file that may not be written;
    // `error` then tells why. A symbolic link is followed: the file it names
    // is replaced and the link stays.
    static std::unique_ptr<ReplacingFile> create(const std::string &target, std::string &error);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    TextWriter &writer() { return writer_; }
    // Writes bytes as they are, with no line-end translation (a picture,
    // say), after the text written so far. A failure shows in commit().
    void write_bytes(const void *data, std::size_t size);
    // Flushes, syncs and renames the file into place. False, with `error`
    // set, when any write or the rename failed; the temporary file is then gone.
    bool commit(std::string &error);
    // Removes the temporary file; the target stays as it was.
    void discard();
    const std::string &target() const { return target_; }

  private:
    ReplacingFile(std::string target, std::string temp, int fd, unsigned mode);

    std::string target_;
    std::string temp_;
    int fd_;
    unsigned mode_;
    FdSink sink_;
    TextWriter writer_;
    bool open_ = true;
    int bytes_error_ = 0;
};

// Removes every temporary file that is not yet committed or discarded. Safe to
// call from a signal handler. The first ReplacingFile::create installs handlers
// for SIGINT, SIGTERM, SIGHUP and SIGQUIT that call it and then end the program
// as the signal would have, so an interrupted run leaves no temporary file.
void remove_temporary_files() noexcept;

} // namespace plg
