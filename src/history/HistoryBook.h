// A history held whole, for a reader that shows it again and again, over
// any period: every record the engine hands over, in the order its draw was
// read, with the text it came from, and every bad line the engine skipped.
// The files are read all or nothing: one refused, and nothing of any is kept.
#pragma once

#include "history/HistoryEngine.h"
#include "history/Sources.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CarluneHistory {

// A record of the engine, kept: what a TScoredDraw holds by reference, held.
struct TBookRecord {
    THistoryDraw Draw; // Draw.File: its text, in THistoryBook::TextNames
    const SoftwareUtils::TGamePeriod *Period = nullptr;
    TDrawOutcome Outcome;
    std::optional<std::int64_t> Winnings;
    std::int64_t Stake = 0;

    // The record again, for any sink, marked played or not by `played` (by
    // default every draw is); it points into this one.
    TScoredDraw Scored(const TPlayedDraws &played = {}) const
    {
        TScoredDraw scored{Draw, *Period, Outcome, Winnings, Stake, std::nullopt};
        MarkPlayed(scored, played);
        return scored;
    }
};

// A dated draw the engine dropped as a copy of the record of its date, and
// the text it was read from: with the records, every dated draw each text
// holds, whichever file the engine kept the record of.
struct TBookCopy {
    std::size_t Text = 0; // in THistoryBook::TextNames
    std::chrono::sys_days Day;
};

struct TBookProblem {
    std::size_t Text = 0; // in THistoryBook::TextNames
    THistoryProblem Problem;
};

struct THistoryBook {
    std::vector<std::string> FileNames; // UTF-8, as given
    // The texts read, in order: a file, or "archive.zip:member.csv" for each
    // CSV member of a ZIP; and the file each comes from.
    std::vector<std::string> TextNames;
    std::vector<std::size_t> TextFiles;
    std::vector<TBookRecord> Records;   // in the order their draws were read
    std::vector<TBookCopy> Copies;      // in the order they were read
    std::vector<TBookProblem> Problems; // the lines skipped
    // What the engine said beside the bad lines: lines skipped untold, no
    // payout in the whole history.
    std::vector<std::string> Notes;
    THistoryCounts Counts;
};

// Why a file is refused: what the engine said of it (its first bad lines, ten
// at most), then its verdict.
struct TFileRefusal {
    std::size_t File = 0;
    std::vector<std::string> Reasons;
};

// Called as the files are read, with the bytes read so far of all of them
// (history/Sources.h), once a chunk; an exception thrown from it ends the
// reading and leaves ReadHistoryBook.
using TBookProgress = std::function<void(const TReadProgress &progress)>;

// Reads `fileNames` in order through the engine, as carlune-check reads its
// histories: every file checked first, then read; the grids at their price
// on each date, every draw played (TBookRecord::Scored marks them again).
std::variant<THistoryBook, TFileRefusal> ReadHistoryBook(const std::vector<std::string> &fileNames,
                                                         const THistoryChecks &checks,
                                                         const TBookProgress &progress);

} // namespace CarluneHistory
