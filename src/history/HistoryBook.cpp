#include "history/HistoryBook.h"

#include "history/HistoryEngine.h"
#include "history/Input.h"
#include "history/SeenDraws.h"
#include "history/Sources.h"

#include <optional>
#include <sstream>

namespace CarluneHistory {

namespace {

constexpr std::size_t RefusalReasons = 10;

class TBookReader final : public THistorySink {
  public:
    TBookReader(THistoryBook &book, const TBookProgress &progress)
        : FBook(book), FProgress(progress)
    {
    }

    // Nothing, or why the file is refused.
    std::optional<TFileRefusal> Read(std::size_t file, const THistoryChecks &checks)
    {
        FFile = file;
        FDraws = FProblems = 0;
        FFirstProblem = FBook.Problems.size();
        const std::string &name = FBook.FileNames[file];
        const auto refused = [&](std::string verdict) {
            TFileRefusal refusal{file, {}};
            for (std::size_t i = FFirstProblem;
                 i < FBook.Problems.size() && refusal.Reasons.size() < RefusalReasons; ++i) {
                const THistoryProblem &problem = FBook.Problems[i].Problem;
                refusal.Reasons.push_back(name + ':' + std::to_string(problem.Line) + ": " +
                                          problem.Message);
            }
            refusal.Reasons.push_back(std::move(verdict));
            return refusal;
        };
        std::istringstream noStandardInput;
        THistorySources sources({name}, noStandardInput);
        FSources = &sources;
        try {
            sources.Check();
            while (const std::unique_ptr<THistoryText> text = sources.Next()) {
                THistoryReader reader(*this, checks);
                FeedLines(*text, reader);
                reader.Finish();
            }
        } catch (const EUnreadable &refusal) {
            return refused(Unreadable(refusal));
        } catch (const ENotAHistory &error) {
            return refused(name + " : " + error.what());
        }
        if (const auto verdict = FileVerdict(FDraws, FProblems))
            return refused(name + " : " + *verdict);
        Progress();
        return std::nullopt;
    }

    void Draw(const THistoryDraw &draw) override
    {
        Progress();
        if (draw.Day)
            switch (const TSeen seen = FSeen.Insert(draw)) {
            case TSeen::New:
                FSeen.SetMark(*draw.Day, static_cast<std::uint32_t>(FBook.Draws.size() + 1));
                break;
            case TSeen::Again:
                ++FDraws;
                ++FBook.Repeats;
                return;
            case TSeen::WithPayouts:
                // The copy with payouts takes the place of the one without.
                ++FDraws;
                ++FBook.Repeats;
                FBook.Draws[FSeen.Mark(*draw.Day) - 1u] = {draw, FFile};
                return;
            case TSeen::OtherNumbers:
            case TSeen::OtherPayouts:
                return Problem({draw.Line, FSeen.Conflict(seen, draw)});
            }
        ++FDraws;
        FBook.Draws.push_back({draw, FFile});
    }

    void Problem(const THistoryProblem &problem) override
    {
        Progress();
        ++FProblems;
        FBook.Problems.push_back({FFile, problem});
    }

  private:
    void Progress()
    {
        if (FProgress && FSources->Progress().Read != FShown) {
            FShown = FSources->Progress().Read;
            FProgress(FFile, FShown);
        }
    }

    THistoryBook &FBook;
    const TBookProgress &FProgress;
    TSeenDraws FSeen;
    THistorySources *FSources = nullptr;
    std::size_t FFile = 0, FFirstProblem = 0;
    std::uint64_t FShown = 0;
    unsigned FDraws = 0, FProblems = 0;
};

} // namespace

std::variant<THistoryBook, TFileRefusal> ReadHistoryBook(const std::vector<std::string> &fileNames,
                                                         const THistoryChecks &checks,
                                                         const TBookProgress &progress)
{
    THistoryBook book;
    book.FileNames = fileNames;
    TBookReader reader(book, progress);
    for (std::size_t file = 0; file < fileNames.size(); ++file)
        if (auto refusal = reader.Read(file, checks))
            return std::move(*refusal);
    return book;
}

} // namespace CarluneHistory
