// An output file that is written beside its target under a temporary name and
// renamed into place only when complete. Until then an earlier file of that
// name stays as it was; a file that is never committed leaves nothing behind,
// even when a signal ends the run (plg/signal_cleanup.hpp).
//
// Only a regular file is replaced. A target that is (or a symbolic link that
// names) something else, a FIFO or a device, is opened and written directly,
// as opening it for writing would. A symbolic link is followed by the kernel,
// with the rules an open applies, and stays a link: the file it names is
// replaced, or created when it does not exist yet (and removed again, like
// the temporary file, when the file is never committed). The new file keeps the
// permission bits of the one it replaces, and its owner and group when the
// program runs as root; it is a new file, so a hard link to the old one keeps
// the old content.
#pragma once

#include "plg/text_output.hpp"

#include <memory>
#include <string>
#include <sys/types.h>

namespace plg {

class ReplacingFile {
  public:
    // Starts the file. Null when it cannot be, when the target is a directory
    // or an existing file that may not be written; `error` then tells why.
    static std::unique_ptr<ReplacingFile> create(const std::string &target, std::string &error);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Text, or bytes as they stand through `writer().write_bytes` (a picture).
    TextWriter &writer() { return writer_; }
    // Flushes, syncs and renames the file into place. False, with `error`
    // set, when any write or the rename failed; the temporary file is then gone.
    bool commit(std::string &error);
    // Removes the temporary file; the target stays as it was.
    void discard();

  private:
    struct Place;
    ReplacingFile(const Place &place, std::string temp, int fd);
    // The file for a regular target (or none yet): a temporary file beside it.
    static std::unique_ptr<ReplacingFile> beside(const Place &place, std::string &error);

    std::string target_;
    std::string temp_; // empty when the target is written directly
    int fd_;
    unsigned mode_;
    // The owner and group to give the new file; -1, as fchown takes it,
    // leaves them as they are.
    uid_t owner_;
    gid_t group_;
    bool created_target_; // an empty file made for a link that named none
    FdSink sink_;
    TextWriter writer_;
    bool open_ = true;
};

} // namespace plg
