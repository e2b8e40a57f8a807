// A history held whole, for a reader that shows it again and again, over
// any period: every draw kept, with its file, and every bad line. The files
// are read all or nothing: one refused, and nothing of any is kept.
#pragma once

#include "history/History.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace CarluneHistory {

struct TKeptDraw {
    THistoryDraw Draw;
    std::size_t File = 0; // index into THistoryBook::FileNames
};

struct TFileProblem {
    std::size_t File = 0;
    THistoryProblem Problem;
};

struct THistoryBook {
    std::vector<std::string> FileNames; // UTF-8, as given
    std::vector<TKeptDraw> Draws;       // in the order read, each dated draw once
    std::vector<TFileProblem> Problems; // the lines skipped
    unsigned Repeats = 0;               // dated draws read again, kept once
};

// Why a file is refused: its first bad lines (ten at most), then the verdict.
struct TFileRefusal {
    std::size_t File = 0;
    std::vector<std::string> Reasons;
};

// Called as the files are read, with the file read and its bytes read so
// far, once a chunk; an exception thrown from it ends the reading and
// leaves ReadHistoryBook.
using TBookProgress = std::function<void(std::size_t file, std::uint64_t bytesRead)>;

// Reads `fileNames` in order, as carlune-check reads its histories.
std::variant<THistoryBook, TFileRefusal> ReadHistoryBook(const std::vector<std::string> &fileNames,
                                                         const THistoryChecks &checks,
                                                         const TBookProgress &progress);

} // namespace CarluneHistory
