// The texts of a history (history/Sources.h) fed to a history reader a chunk
// at a time, a line at a time; and the reasons an input cannot be read.
#pragma once

#include "history/History.h"
#include "history/Sources.h"

#include <istream>
#include <optional>
#include <string>

namespace CarluneHistory {

// The longest line kept; a longer one is skipped, so memory stays bounded
// whatever the file holds.
inline constexpr std::size_t LongestLine = 1 << 20;

// Why a file could not be opened or read, from the system's error number.
std::string ReadErrorReason(int error);

// Reads `text` to its end through `reader`, a chunk at a time; lines longer
// than LongestLine are skipped whole. Throws EUnreadable.
void FeedLines(THistoryText &text, THistoryReader &reader);

// One stream, plain or gzip'd, read through `reader`: nothing, or why it
// cannot be read.
std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader);

} // namespace CarluneHistory
