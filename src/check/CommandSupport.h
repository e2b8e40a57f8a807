// What the modes of carlune-check share, below every one of them: the
// streams, the exit codes, the program's name, rank cells and failed writes.
#pragma once

#include "history/Input.h"
#include "history/ReportTables.h"
#include "history/SystemErrors.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace CarluneCheck {

inline constexpr std::string_view ProgramName = "carlune-check";

enum TExitCode : int { ExitChecked = 0, ExitFailure = 1, ExitRefused = 2 };

struct TStreams {
    std::istream &In;
    std::ostream &Out;
    std::ostream &Err;
};

inline constexpr std::string_view OutOfMemoryMessage = "mémoire insuffisante pour continuer";

using CarluneHistory::StandardInputPath;

// A rank, or "-" for none.
using CarluneHistory::RankCell;

// Why a file or stream could not be written, and the write that failed
// (history/SystemErrors.h).
using CarluneHistory::EWriteFailed;
using CarluneHistory::WriteErrorReason;

// Throws EWriteFailed when `out` failed a write.
void CheckWritten(std::ostream &out, std::string_view where = "la sortie standard");

} // namespace CarluneCheck
