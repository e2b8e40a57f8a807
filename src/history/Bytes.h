// What every input of a history is read through: a source of bytes, the
// refusal of one that cannot be read, and the count of the work done to
// read them (each file opened, each text's start checked, each inflater
// started), which tests and benchmarks look at.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace CarluneHistory {

// An input, or a text within it, that cannot be read, and why, in French.
// `Error` is the system's error number when the system refused (the reason
// then its words), 0 otherwise.
class EUnreadable : public std::runtime_error {
  public:
    EUnreadable(std::string name, int error, std::string reason);

    const std::string &Name() const { return FName; }
    int Error() const { return FError; }
    const std::string &Reason() const { return FReason; }

  private:
    std::string FName, FReason;
    int FError;
};

// A source of bytes: a file, standard input, the inflated bytes of a gzip'd
// one, or a ZIP member's.
class TBytes {
  public:
    virtual ~TBytes() = default;
    // Up to `size` bytes; 0 at the end only. Throws EUnreadable.
    virtual std::size_t Read(char *buffer, std::size_t size) = 0;
    // Told when the text over these bytes is handed out to be read: a share
    // of its input's progress counts itself again (a ZIP member).
    virtual void Handed() {}
};

// The bytes of one input read so far, as they lie on disk; shared with its
// sources, which may be asked from another thread.
using TCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

// The work of reading a history's inputs, counted: each is done once.
struct TSourcesWork {
    unsigned Opened = 0;   // files opened
    unsigned Sniffed = 0;  // texts whose start was checked
    unsigned Inflated = 0; // gzip'd files and ZIP members inflated
};

} // namespace CarluneHistory
