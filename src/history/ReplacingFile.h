// A file written as cp writes one, but whole or not at all: every reason to
// refuse it is found when it is opened, before the program writes anything
// else; a regular file gets its content in a new file beside it, renamed over
// it once complete; on any failure, or on SIGINT, SIGTERM or SIGHUP, nothing
// is left behind.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace CarluneHistory {

// What a writer accepts besides a regular file, and how its refusals name
// what it writes.
struct TReplacingOptions {
    // A character device or a FIFO gets the content written into it, as cp
    // does (carlune-check into /dev/null or a pipe a script reads). False
    // refuses both, for a window that may neither wait on a FIFO's reader
    // nor put a file in place of a device node.
    bool IntoDevices = true;
    // What is written, in the refusal of a block device: "c'est un
    // périphérique de stockage, que <What> écraserait".
    std::string What = "le graphique";
};

class TReplacingFile {
  public:
    // Checks `path` and makes the new file beside it (for a character device
    // or a FIFO, opens it: its content is written into it at Commit, as cp
    // does). Refused, with EWriteFailed:
    // - `path` when it is, through any link, one of `inputs` ("-" standing
    //   for standard input), or the regular file that standard output or
    //   standard error writes to;
    // - a folder, a block device, a socket, a link to nothing; a character
    //   device or a FIFO unless `options` lets them in;
    // - a write-protected file (no write permission for anyone, even for
    //   root), or one that cp could not open for writing;
    // - on Linux, an immutable or append-only file (chattr +i, +a), or one in
    //   an immutable or append-only folder, where the new file could not be
    //   put in place;
    // - on Linux, a file whose owner or group the new file cannot keep: the
    //   file of another user, unless the program runs as root;
    // - a missing or unwritable folder.
    // A link is followed: the file it leads to is the one replaced, with its
    // permissions, owner and group.
    TReplacingFile(std::string path, std::span<const std::string> inputs = {},
                   TReplacingOptions options = {});
    // Removes the new file unless it was committed.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile &) = delete;
    TReplacingFile &operator=(const TReplacingFile &) = delete;

    // Writes `content` and puts the file in place. Throws EWriteFailed.
    void Commit(std::string_view content);

    // The new file's path, or empty when there is none (a device, a FIFO).
    const std::string &TemporaryPath() const { return FTemporary; }

  private:
    [[noreturn]] void Refuse(int error);
    [[noreturn]] void Refuse(std::string reason);
    void CheckTarget(std::span<const std::string> inputs);
    void CreateTemporary(const void *replaced);
    void MakeTemporary(int mode);
    void Discard();

    std::string FPath;   // as given, for messages
    std::string FTarget; // the file replaced: FPath with its links followed
    std::string FTemporary;
    TReplacingOptions FOptions;
    int FFile = -1;
    bool FIntoDevice = false;
    bool FGuarded = false; // its name removed by a signal that ends the program
};

} // namespace CarluneHistory
