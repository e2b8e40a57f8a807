// Feeding a history reader from a file or standard input, a chunk at a time,
// and the reasons a file cannot be read.
#pragma once

#include "check/History.h"

#include <istream>
#include <optional>
#include <string>

namespace CarluneCheck {

// The longest line kept; a longer one is skipped, so memory stays bounded
// whatever the file holds.
inline constexpr std::size_t LongestLine = 1 << 20;

// Why a file could not be opened or read, from the system's error number.
std::string ReadErrorReason(int error);

// Reads `in` to its end through `reader`. Returns why it could not be read
// (empty, UTF-16, a read error), or nothing.
std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader);

// `path` opened and fed through `reader`: missing, a folder and permission
// errors are told apart.
std::optional<std::string> FeedFile(const std::string &path, THistoryReader &reader);

} // namespace CarluneCheck
