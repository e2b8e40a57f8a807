#include "history/HistoryBook.h"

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
    void Record(const TScoredDraw &scored) override
    {
        TBookRecord record{scored.Draw, &scored.Period, scored.Outcome, scored.Winnings,
                           scored.Stake};
        if (scored.LateAfter)
            FLate.push_back({*scored.LateAfter, std::move(record)});
        else
            FOnTime.push_back(std::move(record));
    }

    void Copy(const THistoryDraw &draw) override { FCopies.push_back({draw.File, *draw.Day}); }

    std::vector<TBookCopy> TakeCopies() { return std::move(FCopies); }

    // The records in reading order; the late ones come in the order they
    // were read, each after the records handed before it was read.
    std::vector<TBookRecord> TakeRecords()
    {
        if (FLate.empty())
            return std::move(FOnTime);
        std::vector<TBookRecord> records;
        records.reserve(FOnTime.size() + FLate.size());
        std::size_t next = 0;
        for (TLate &late : FLate) {
            for (; next < late.After && next < FOnTime.size(); ++next)
                records.push_back(std::move(FOnTime[next]));
            records.push_back(std::move(late.Record));
        }
        for (; next < FOnTime.size(); ++next)
            records.push_back(std::move(FOnTime[next]));
        return records;
    }

  private:
    struct TLate {
        std::size_t After = 0;
        TBookRecord Record;
    };

    std::vector<TBookRecord> FOnTime;
    std::vector<TLate> FLate;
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

    void Skipped(const std::string &name, const THistoryProblem &problem) override
    {
        FBook.Problems.push_back({FText, problem});
        if (FSkippedSaid < RefusalReasons) {
            ++FSkippedSaid;
            FSaid.push_back(SkippedLine(name, problem));
        }
    }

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

// A text whose reading is told after each chunk.
class TWatchedText final : public THistoryText {
  public:
    TWatchedText(THistoryText &text, const std::function<void()> &read)
        : THistoryText(text.Name()), FText(text), FRead(read)
    {
    }

    std::size_t Read(char *buffer, std::size_t size) override
    {
        const std::size_t got = FText.Read(buffer, size);
        FRead();
        return got;
    }

  private:
    THistoryText &FText;
    const std::function<void()> &FRead;
};

} // namespace

std::variant<THistoryBook, TFileRefusal> ReadHistoryBook(const std::vector<std::string> &fileNames,
                                                         const THistoryChecks &checks,
                                                         const TBookProgress &progress)
{
    THistoryBook book;
    book.FileNames = fileNames;
    // Each file is checked before any is read, as carlune-check does.
    std::istringstream noStandardInput;
    std::vector<std::unique_ptr<THistorySources>> sources;
    std::uint64_t total = 0;
    for (std::size_t file = 0; file < fileNames.size(); ++file) {
        sources.push_back(
            std::make_unique<THistorySources>(std::vector{fileNames[file]}, noStandardInput));
        try {
            sources.back()->Check();
        } catch (const EUnreadable &refusal) {
            return TFileRefusal{file, {Unreadable(refusal)}};
        }
        for (const std::string &name : sources.back()->TextNames()) {
            book.TextNames.push_back(name);
            book.TextFiles.push_back(file);
        }
        total += sources.back()->Progress().Total;
    }
    TBookSink sink;
    TBookLog log(book);
    THistoryEngine engine(checks, std::nullopt, sink, log);
    std::uint64_t before = 0; // the bytes of the files read before
    std::size_t text = 0;
    for (std::size_t file = 0; file < fileNames.size(); ++file) {
        THistorySources &input = *sources[file];
        const std::function<void()> read = [&] {
            if (progress)
                progress({before + input.Progress().Read, total});
        };
        try {
            while (const std::unique_ptr<THistoryText> next = input.Next()) {
                log.StartText(text++);
                TWatchedText watched(*next, read);
                if (std::optional<std::string> refusal = engine.Read(watched))
                    return TFileRefusal{file, log.Reasons(std::move(*refusal))};
            }
        } catch (const EUnreadable &refusal) {
            return TFileRefusal{file, log.Reasons(Unreadable(refusal))};
        }
        before += input.Progress().Total;
    }
    engine.Finish();
    book.Records = sink.TakeRecords();
    book.Copies = sink.TakeCopies();
    book.Counts = engine.Counts();
    if (progress)
        progress({total, total});
    return book;
}

} // namespace CarluneHistory
