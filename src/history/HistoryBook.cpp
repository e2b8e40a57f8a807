/*
 * Reads a list of files through the history engine into one THistoryBook, or returns why a file
 * was refused. TBookSink collects the engine's records and copies, and puts each late record back
 * among the on-time ones by the count it carries. TBookLog sends engine messages to the book's
 * notes and problems, and keeps the current text's first skipped lines for a refusal.
 * ReadHistoryBook checks every input, reads the texts with a watch that restarts the log for each
 * text and reports progress, then finishes the engine and moves its results into the book.
 */
#include "history/HistoryBook.h"

#include "history/LateRecords.h"

#include <memory>
#include <sstream>
#include <string_view>

namespace CarluneHistory {

namespace {

// The bad lines a refusal names.
constexpr std::size_t RefusalReasons = 10;

// Every record handed over, a late one put back where its draw was read.
class TBookSink final : public TRecordSink {
  public:
    // The TScoredDraw only references its draw, so the draw is copied into the record; the period
    // is kept as a pointer to what `scored` refers to.
    void Record(const TScoredDraw &scored) override
    {
        TBookRecord record{scored.Draw, &scored.Period, scored.Outcome, scored.Winnings,
                           scored.Stake};
        // Only a draw handed at the engine's Finish carries LateAfter, the number of on-time
        // records handed before it was read; it waits in FLate until TakeRecords places it.
        if (scored.LateAfter)
            FLate.Add(*scored.LateAfter, std::move(record));
        else
            FOnTime.push_back(std::move(record));
    }

    void Copy(const THistoryDraw &draw) override { FCopies.push_back({draw.File, *draw.Day}); }

    std::vector<TBookCopy> TakeCopies() { return std::move(FCopies); }

    // The records in reading order.
    std::vector<TBookRecord> TakeRecords()
    {
        // With no late records, the on-time ones are already in reading order and are moved out
        // whole.
        if (FLate.Empty())
            return std::move(FOnTime);
        std::vector<TBookRecord> records;
        const auto put = [&](TBookRecord &record) { records.push_back(std::move(record)); };
        // FLate gets a turn before each on-time record and once after the last. A draw held after
        // 3 on-time records (LateAfter 3) can so be put before the fourth on-time one, where it
        // was read.
        for (TBookRecord &record : FOnTime) {
            FLate.BeforeOnTime(put);
            records.push_back(std::move(record));
        }
        FLate.AfterLast(put);
        FOnTime.clear();
        return records;
    }

  private:
    std::vector<TBookRecord> FOnTime;
    TLateRecords<TBookRecord> FLate;
    std::vector<TBookCopy> FCopies;
};

// What the engine says: the bad lines kept with their text, and the first
// things said of the text being read, for its refusal.
class TBookLog final : public THistoryLog {
  public:
    explicit TBookLog(THistoryBook &book) : FBook(book) {}

    void StartText(std::size_t text)
    {
        FText = text;
        FSaid.clear();
        FSkippedSaid = 0;
    }

    void Write(std::string_view message) override
    {
        FSaid.emplace_back(message);
        FBook.Notes.emplace_back(message);
    }

    // Bad lines do not go through Write, so they are not notes. Each is stored in the book's
    // Problems with its text index, and only the first RefusalReasons of each text become reasons.
    void Skipped(const std::string &name, const THistoryProblem &problem) override
    {
        FBook.Problems.push_back({FText, problem});
        if (FSkippedSaid < RefusalReasons) {
            ++FSkippedSaid;
            FSaid.push_back(SkippedLine(name, problem));
        }
    }

    // The verdict goes after everything said of the text; FSaid is moved out, so this is meant
    // once per refusal.
    std::vector<std::string> Reasons(std::string verdict)
    {
        FSaid.push_back(std::move(verdict));
        return std::move(FSaid);
    }

  private:
    THistoryBook &FBook;
    std::size_t FText = 0, FSkippedSaid = 0;
    std::vector<std::string> FSaid;
};

} // namespace

std::variant<THistoryBook, TFileRefusal> ReadHistoryBook(const std::vector<std::string> &fileNames,
                                                         const THistoryChecks &checks,
                                                         const TBookProgress &progress)
{
    THistoryBook book;
    book.FileNames = fileNames;
    // The window reads files only: "-" is a file named so, never read from.
    std::istringstream noStandardInput;
    THistorySources sources(fileNames, noStandardInput);
    // Every input is checked before any is read, so a refusal here has only its own message and no
    // bad lines.
    if (std::optional<TReadingRefusal> refusal = CheckInputs(sources))
        return TFileRefusal{refusal->Input, {std::move(refusal->Message)}};
    book.TextNames = sources.TextNames();
    book.TextFiles = sources.TextInputs();
    TBookSink sink;
    TBookLog log(book);
    THistoryEngine engine(checks, std::nullopt, sink, log);
    const TReadingWatch watch{[&](std::size_t text) { log.StartText(text); },
                              [&](std::size_t /* bytes */) {
                                  if (progress)
                                      progress(sources.Progress());
                              }};
    if (std::optional<TReadingRefusal> refusal = ReadTexts(sources, engine, watch))
        return TFileRefusal{refusal->Input, log.Reasons(std::move(refusal->Message))};
    // Finish hands over the draws held without payouts, so records are taken only after it.
    engine.Finish();
    book.Records = sink.TakeRecords();
    book.Copies = sink.TakeCopies();
    book.Counts = engine.Counts();
    // A last report with both figures at the total shows the reading done, whatever the last chunk
    // reported.
    if (progress) {
        const std::uint64_t total = sources.Progress().Total;
        progress({total, total});
    }
    return book;
}

} // namespace CarluneHistory
