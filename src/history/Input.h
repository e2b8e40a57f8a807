// The files of a history, opened and checked before anything is written, then
// fed to a history reader a chunk at a time; and the reasons a file cannot be
// read.
#pragma once

#include "history/History.h"

#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace CarluneHistory {

// The longest line kept; a longer one is skipped, so memory stays bounded
// whatever the file holds.
inline constexpr std::size_t LongestLine = 1 << 20;

// Why a file could not be opened or read, from the system's error number.
std::string ReadErrorReason(int error);

// One input, opened: a file or a stream such as standard input, whose first
// chunk is read at once, so that a missing, unreadable, empty or UTF-16 input
// is known before any other is read.
class THistoryInput {
  public:
    // Nothing, or why `path` cannot be read: missing, a folder and permission
    // errors are told apart.
    std::optional<std::string> Open(const std::string &path);
    // Nothing, or why `in` cannot be read.
    std::optional<std::string> Open(std::istream &in);

    // Reads the input to its end through `reader`. Returns why it could not
    // be read to the end, or nothing.
    std::optional<std::string> Feed(THistoryReader &reader);

  private:
    std::optional<std::string> Read(char *buffer, std::size_t size, std::size_t &got);

    std::unique_ptr<std::istream> FFile;
    std::istream *FIn = nullptr;
    std::string FStart; // the first bytes, read by Open
};

// Both steps at once, for one stream.
std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader);

} // namespace CarluneHistory
