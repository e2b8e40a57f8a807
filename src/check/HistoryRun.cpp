#include "check/HistoryRun.h"

#include "check/Chart.h"
#include "check/HistoryReport.h"
#include "history/HistorySummary.h"
#include "history/Input.h"
#include "check/ReplacingFile.h"
#include "history/SeenDraws.h"
#include "history/ShellQuoting.h"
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
          FScorer(BuiltInGrids()), FRows(command)
    {
    }

    int Run()
    {
        if (!OpenInputs())
            return ExitFailure;
        std::unique_ptr<TReplacingFile> chart;
        if (!FCommand.ChartPath.empty())
            chart = std::make_unique<TReplacingFile>(FCommand.ChartPath, FCommand.HistoryPaths);
        if (FCommand.Table == TTablePick::All || FCommand.Table == TTablePick::Draws)
            FHeldRows.Append(FRows.Header());
        for (FFile = 0; FFile < FInputs.size(); ++FFile)
            if (const std::optional<std::string> refusal = ReadFile()) {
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
        FRows.Append(FRow, scored, FileName(FFile));
        Out(FRow);
    }

    void Problem(const THistoryProblem &problem) override
    {
        ++FFileProblems;
        ++FSkipped;
        std::string text = std::string(ProgramName) + ": " + FileName(FFile) + ':' +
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

    // Every input opened and its start read; false, with the message
    // written, when one cannot be read.
    bool OpenInputs()
    {
        FInputs.resize(FCommand.HistoryPaths.size());
        for (std::size_t file = 0; file < FInputs.size(); ++file) {
            const std::string &path = FCommand.HistoryPaths[file];
            const std::optional<std::string> failure = path == StandardInputPath
                                                           ? FInputs[file].Open(FStreams.In)
                                                           : FInputs[file].Open(path);
            if (failure) {
                FStreams.Err << ProgramName << ": impossible de lire " << FileName(file) << " : "
                             << *failure << '\n';
                return false;
            }
        }
        return true;
    }

    std::string FileName(std::size_t file) const
    {
        const std::string &path = FCommand.HistoryPaths[file];
        return path == StandardInputPath ? "(entrée standard)" : ShownOnOneLine(path);
    }

    // Nothing, or why the file is refused.
    std::optional<std::string> ReadFile()
    {
        FFileDraws = FFileProblems = 0;
        FShowing = false; // the header stays held until the first file shows
        THistoryReader reader(*this, FChecks);
        std::optional<std::string> failure;
        try {
            failure = FInputs[FFile].Feed(reader);
            if (!failure)
                reader.Finish();
        } catch (const ENotAHistory &error) {
            return FileName(FFile) + " : " + error.what();
        }
        if (failure)
            return "impossible de lire " + FileName(FFile) + " : " + *failure;
        if (FFileDraws == 0)
            return FileName(FFile) + " : " + NotAHistory("aucune ligne ne tient un tirage");
        if (FFileProblems > FFileDraws)
            return FileName(FFile) + " : " +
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
            FStreams.Err << ProgramName << ": " << FileName(FFile) << " : " << untold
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
    TDrawRows FRows;
    THistorySummary FSummary;
    THistoryMoney FMoney;
    TSeenDraws FSeen;
    std::vector<THistoryInput> FInputs;
    std::size_t FFile = 0, FUnheldProblems = 0;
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
