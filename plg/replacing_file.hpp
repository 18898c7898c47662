// An output file that is written beside its target under a temporary name and
// renamed into place only when complete. Until then an earlier file of that
// name stays as it was; a file that is never committed leaves nothing behind,
// even when a signal ends the run (plg/signal_cleanup.hpp).
#pragma once

#include "plg/text_output.hpp"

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
    // Flushes, syncs and renames the file into place. False, with `error`
    // set, when any write or the rename failed; the temporary file is then gone.
    bool commit(std::string &error);
    // Removes the temporary file; the target stays as it was.
    void discard();

  private:
    ReplacingFile(std::string target, std::string temp, int fd, unsigned mode);

    std::string target_;
    std::string temp_;
    int fd_;
    unsigned mode_;
    FdSink sink_;
    TextWriter writer_;
    bool open_ = true;
};

} // namespace plg
