// A history read file after file: each draw read, kept once a day, scored
// with the rules of its date and handed to the reports as one record; bad
// lines and refusals written to a log.
#pragma once

#include "history/GridTotals.h"
#include "history/History.h"
#include "history/HistorySummary.h"
#include "history/Sources.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace CarluneHistory {

// Where the engine tells what it skipped: whole messages in UTF-8, without
// the program's name, which the log adds.
class THistoryLog {
  public:
    virtual void Write(std::string_view message) = 0;
    // A bad line of the text `name`, skipped: by default written as
    // SkippedLine says.
    virtual void Skipped(const std::string &name, const THistoryProblem &problem);

  protected:
    ~THistoryLog() = default;
};

// The totals of a history: each record of a draw played added to the
// tallies, the money and the grids; the others only counted.
class THistoryTotals final : public TRecordSink {
  public:
    void Record(const TScoredDraw &scored) override
    {
        if (!scored.Played) {
            ++NotPlayed;
            return;
        }
        Summary.Add(scored.Outcome);
        Money.Add(scored);
        Grids.Record(scored);
    }

    THistorySummary Summary;
    THistoryMoney Money;
    TGridTally Grids;
    unsigned NotPlayed = 0; // draws read that the player did not play
};

// One record handed to several sinks, in their order.
class TRecordSinks final : public TRecordSink {
  public:
    explicit TRecordSinks(std::initializer_list<TRecordSink *> sinks) : FSinks(sinks) {}
    void Record(const TScoredDraw &scored) override
    {
        for (TRecordSink *sink : FSinks)
            sink->Record(scored);
    }
    void Copy(const THistoryDraw &draw) override
    {
        for (TRecordSink *sink : FSinks)
            sink->Copy(draw);
    }

  private:
    std::vector<TRecordSink *> FSinks;
};

struct THistoryCounts {
    unsigned Skipped = 0; // bad lines
    unsigned Repeats = 0; // draws read twice, counted once
};

// "NAME:LINE: REASON ; ligne sautée".
std::string SkippedLine(const std::string &name, const THistoryProblem &problem);

// "impossible de lire NAME : REASON".
std::string Unreadable(const EUnreadable &refusal);

// Reads the inputs one at a time, so any number of them may be given. A
// dated draw whose file gives no payout is held back until the end: a copy
// with payouts read later, in any file, takes its place. A file's bad lines
// are held until it has shown itself a history (many more draws than bad
// lines), so that a file that is none gets its first reasons and its
// verdict only.
class THistoryEngine {
  public:
    // The grids cost `gridPriceCents` each, or their price on each date.
    THistoryEngine(const THistoryChecks &checks, std::optional<std::int64_t> gridPriceCents,
                   TRecordSink &sink, THistoryLog &log);
    ~THistoryEngine();
    THistoryEngine(const THistoryEngine &) = delete;
    THistoryEngine &operator=(const THistoryEngine &) = delete;

    // The draws the player played, marked on each record (MarkPlayed); every
    // draw until told otherwise.
    void SetPlayed(const TPlayedDraws &played);

    // Reads `text` (history/Sources.h) to its end, as the next file.
    // Nothing, or why it is refused, for the log: unreadable, or no history;
    // its first bad lines are written first.
    std::optional<std::string> Read(THistoryText &text);
    // Reads every text of `path` ("-": `standardInput`) in turn, the same
    // way: CheckInputs and ReadTexts on it alone.
    std::optional<std::string> Read(const std::string &path, std::istream &standardInput);
    // Hands over the draws held back, in the order they were read; when no
    // draw had a payout, says so once.
    void Finish();

    const THistoryCounts &Counts() const;

  private:
    class TState;
    std::unique_ptr<TState> FState;
};

// What the log says once when no draw read had a payout.
std::string NoPayoutsMessage();

// The one reading of a history, for every program: CheckInputs, then
// ReadTexts, then THistoryEngine::Finish.

// Where a reading stopped: the input refused, by its place among the paths,
// and what the log is told of it.
struct TReadingRefusal {
    std::size_t Input = 0;
    std::string Message;
};

// What a reader is told as ReadTexts goes: a text starting, by its place
// among THistorySources::TextNames, and each chunk read, by its bytes as
// the text gives them (inflated). Either may be empty; either may throw to
// end the reading.
struct TReadingWatch {
    std::function<void(std::size_t text)> TextStarted;
    std::function<void(std::size_t bytes)> ChunkRead;
};

// Opens every input of `sources` and checks each of its texts' start, before
// any is read (THistorySources::Check): nothing, or the first refused.
std::optional<TReadingRefusal> CheckInputs(THistorySources &sources);

// Reads each text of `sources`, once checked, in order through `engine`, to
// the first refused: nothing, or its refusal, its first bad lines written
// to the log first.
std::optional<TReadingRefusal> ReadTexts(THistorySources &sources, THistoryEngine &engine,
                                         const TReadingWatch &watch = {});

} // namespace CarluneHistory
