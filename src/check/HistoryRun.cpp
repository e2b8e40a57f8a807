#include "check/HistoryRun.h"

#include "check/Chart.h"
#include "check/HistoryReport.h"
#include "history/HistorySummary.h"
#include "history/Input.h"
#include "check/ReplacingFile.h"
#include "history/SeenDraws.h"
#include "check/Spool.h"
#include "core/BuiltInCombinations.h"

#include <memory>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// One run over one or more files: each draw is scored with the rules of its
// date, written, and added to the tallies. Every file, and the chart's path,
// is opened before anything is written, and the rows are kept back until
// every file has been read, so that a run refused anywhere writes nothing on
// standard output. A file's bad lines are held back until it has shown
// itself a history (many more draws than bad lines), so that a file that is
// none gets its first reasons and its verdict only.
class THistoryRun final : public THistorySink {
  public:
    THistoryRun(const TCommand &command, TStreams streams, std::chrono::sys_days today)
        : FCommand(command), FStreams(streams), FChecks{today, !command.ChartPath.empty()},
          FScorer(BuiltInGrids()), FSources(command.HistoryPaths, streams.In)
    {
    }

    int Run()
    {
        if (!OpenInputs())
            return ExitFailure;
        FRows.emplace(FCommand, FSources.TextNames());
        std::unique_ptr<TReplacingFile> chart;
        if (!FCommand.ChartPath.empty())
            chart = std::make_unique<TReplacingFile>(FCommand.ChartPath);
        if (FCommand.Table == TTablePick::All || FCommand.Table == TTablePick::Draws)
            FHeldRows.Append(FRows->Header());
        if (const std::optional<std::string> refusal = ReadTexts()) {
            WriteHeldProblems(RefusalReasons);
            FStreams.Err << ProgramName << ": " << *refusal << '\n';
            return ExitFailure;
        }
        FHeldRows.WriteTo(FStreams.Out);
        WriteHistoryReport(FStreams.Out, FCommand, {FSummary, FMoney, FSkipped, FRepeats});
        FStreams.Out.flush();
        CheckWritten(FStreams.Out);
        if (chart)
            chart->Commit(MoneyChartSvg(FMoney));
        return ExitChecked;
    }

    void Draw(const THistoryDraw &draw) override
    {
        if (draw.Day)
            switch (FSeen.Insert(draw)) {
            case TSeen::New:
                break;
            case TSeen::Again:
                ++FFileDraws;
                ++FRepeats;
                return;
            case TSeen::OtherNumbers:
                return Problem({draw.Line, "un autre tirage a déjà été lu le " +
                                               draw.Date + " (" + FSeen.DrawOn(*draw.Day) + ")"});
            case TSeen::OtherPayouts:
                return Problem({draw.Line, "le tirage du " + draw.Date +
                                               " a déjà été lu avec d'autres rapports"});
            }
        ++FFileDraws;
        const TScoredDraw scored = ScoreDraw(FScorer, draw, FCommand.GridPriceCents);
        FSummary.Add(scored.Outcome);
        FMoney.Add(scored);
        if (FCommand.Table != TTablePick::All && FCommand.Table != TTablePick::Draws)
            return;
        FRow.clear();
        FRows->Append(FRow, scored, FName);
        Out(FRow);
    }

    void Problem(const THistoryProblem &problem) override
    {
        ++FFileProblems;
        ++FSkipped;
        std::string text = std::string(ProgramName) + ": " + FName + ':' +
                           std::to_string(problem.Line) + ": " + problem.Message +
                           " ; ligne sautée\n";
        if (FShowing)
            FStreams.Err << text;
        else if (FHeldErr.size() < MostHeldProblems)
            FHeldErr.push_back(std::move(text));
        else
            ++FUnheldProblems;
    }

  private:
    static constexpr unsigned DrawsBeforeShowing = 1000;
    // Bad lines kept while a file has not shown itself a history; past them,
    // they are only counted, so memory stays bounded.
    static constexpr std::size_t MostHeldProblems = 10000;
    // The reasons shown for a file refused as no history.
    static constexpr std::size_t RefusalReasons = 10;

    // Every input opened and the start of each of its texts checked; false,
    // with the message written, when one cannot be read.
    bool OpenInputs()
    {
        try {
            FSources.Check();
        } catch (const EUnreadable &refusal) {
            FStreams.Err << ProgramName << ": " << Unreadable(refusal) << '\n';
            return false;
        }
        return true;
    }

    static std::string Unreadable(const EUnreadable &refusal)
    {
        return "impossible de lire " + refusal.Name() + " : " + refusal.Reason();
    }

    // Every text, one after another, each a file of its own: nothing, or why
    // one is refused.
    std::optional<std::string> ReadTexts()
    {
        for (;;) {
            std::unique_ptr<THistoryText> text;
            try {
                text = FSources.Next();
            } catch (const EUnreadable &refusal) {
                return Unreadable(refusal);
            }
            if (!text)
                return std::nullopt;
            FName = text->Name();
            if (std::optional<std::string> refusal = ReadText(*text))
                return refusal;
        }
    }

    // Nothing, or why the text is refused.
    std::optional<std::string> ReadText(THistoryText &text)
    {
        FFileDraws = FFileProblems = 0;
        FShowing = false; // the header stays held until the first file shows
        THistoryReader reader(*this, FChecks);
        try {
            FeedLines(text, reader);
            reader.Finish();
        } catch (const ENotAHistory &error) {
            return FName + " : " + error.what();
        } catch (const EUnreadable &refusal) {
            return Unreadable(refusal);
        }
        if (FFileDraws == 0)
            return FName + " : " + NotAHistory("aucune ligne ne tient un tirage");
        if (FFileProblems > FFileDraws)
            return FName + " : " +
                   NotAHistory(std::to_string(FFileProblems) + " lignes illisibles pour " +
                               std::to_string(FFileDraws) + " tirages");
        Show();
        return std::nullopt;
    }

    void Out(const std::string &text)
    {
        if (!FShowing && FFileDraws >= DrawsBeforeShowing && FFileDraws > FFileProblems)
            Show();
        FHeldRows.Append(text);
    }

    void WriteHeldProblems(std::size_t most)
    {
        for (std::size_t i = 0; i < FHeldErr.size() && i < most; ++i)
            FStreams.Err << FHeldErr[i];
        const std::size_t untold = FUnheldProblems + FHeldErr.size() - std::min(most, FHeldErr.size());
        if (untold != 0)
            FStreams.Err << ProgramName << ": " << FName << " : " << untold
                         << " autres lignes sautées, non détaillées\n";
        FHeldErr.clear();
        FUnheldProblems = 0;
    }

    void Show()
    {
        if (FShowing)
            return;
        FShowing = true;
        WriteHeldProblems(MostHeldProblems);
    }

    const TCommand &FCommand;
    TStreams FStreams;
    THistoryChecks FChecks;
    TGridScorer FScorer;
    std::optional<TDrawRows> FRows; // once the texts are known
    THistorySummary FSummary;
    THistoryMoney FMoney;
    TSeenDraws FSeen;
    THistorySources FSources;
    std::string FName; // of the text being read
    std::size_t FUnheldProblems = 0;
    unsigned FFileDraws = 0, FFileProblems = 0, FSkipped = 0, FRepeats = 0;
    bool FShowing = false;
    TSpool FHeldRows;
    std::vector<std::string> FHeldErr;
    std::string FRow;
};

} // namespace

int CheckHistory(const TCommand &command, TStreams streams, std::chrono::sys_days today)
{
    return THistoryRun(command, streams, today).Run();
}

} // namespace CarluneCheck
