#include "check/HistoryRun.h"

#include "check/HistoryReport.h"
#include "check/Log.h"
#include "history/Chart.h"
#include "history/HistoryEngine.h"
#include "history/ReplacingFile.h"

#include <memory>

namespace CarluneCheck {

using namespace CarluneHistory;

// The engine's one reading: every input is checked first, one at a time (a
// ZIP's CSV members are texts of their own), then its texts are read one at
// a time by the engine, which hands each draw to the rows and the totals.
// The rows are kept back until every input has been read, so that a run
// refused anywhere writes nothing on standard output.
int CheckHistory(const TCommand &command, TStreams streams, std::chrono::sys_days today)
{
    TLog log(streams.Err);
    THistorySources sources(command.HistoryPaths, streams.In);
    if (const std::optional<TReadingRefusal> refusal = CheckInputs(sources)) {
        log.Write(refusal->Message);
        return ExitFailure;
    }
    const std::vector<std::string> &names = sources.TextNames();
    std::unique_ptr<TReplacingFile> chart;
    if (!command.ChartPath.empty())
        chart = std::make_unique<TReplacingFile>(command.ChartPath, command.HistoryPaths);
    const bool rowsWanted = command.Table == TTablePick::All || command.Table == TTablePick::Draws;
    std::unique_ptr<TDrawRows> rows;
    if (rowsWanted)
        rows = std::make_unique<TDrawRows>(command, names);
    THistoryTotals totals;
    TRecordSinks sinks = rows ? TRecordSinks{rows.get(), &totals} : TRecordSinks{&totals};
    THistoryEngine engine({today, !command.ChartPath.empty()}, command.GridPriceCents, sinks, log);
    engine.SetPlayed(command.Played);
    if (const std::optional<TReadingRefusal> refusal = ReadTexts(sources, engine)) {
        log.Write(refusal->Message);
        return ExitFailure;
    }
    engine.Finish();
    if (rows)
        rows->WriteTo(streams.Out);
    WriteHistoryReport(streams.Out, command, {totals, engine.Counts(), names});
    streams.Out.flush();
    CheckWritten(streams.Out);
    if (chart)
        chart->Commit(MoneyChartSvg(totals.Money));
    return ExitChecked;
}

} // namespace CarluneCheck
