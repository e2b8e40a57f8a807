#include "check/OddsRun.h"

#include "check/Log.h"
#include "history/Expectation.h"
#include "history/HistoryEngine.h"
#include "history/OddsReport.h"
#include "history/RankPayouts.h"

#include <optional>

namespace CarluneCheck {

using namespace CarluneHistory;

namespace {

// What the report takes of the history given: the payouts of every draw
// read, and the draws counted.
struct THistoryRead {
    TRankPayoutTotals Payouts;
    TCountedDraws Counted;
};

// The history given, read file after file by the engine as the history mode
// reads it; nothing when a file is refused, after the log says why.
std::optional<THistoryRead> ReadHistory(const TCommand &command, TStreams streams,
                                        std::chrono::sys_days today)
{
    TLog log(streams.Err);
    std::optional<THistoryRead> read(std::in_place);
    // The average payouts are those of every draw read; the draws counted
    // against their expectation, those played.
    TRecordSinks sinks{&read->Payouts, &read->Counted};
    THistoryEngine engine({today, false}, command.GridPriceCents, sinks, log);
    engine.SetPlayed(command.Played);
    for (const std::string &path : command.HistoryPaths)
        if (const std::optional<std::string> refusal = engine.Read(path, streams.In)) {
            log.Write(*refusal);
            return std::nullopt;
        }
    engine.Finish();
    return read;
}

} // namespace

int CheckOdds(const TCommand &command, TStreams streams, std::chrono::sys_days today)
{
    std::optional<THistoryRead> read;
    if (!command.HistoryPaths.empty()) {
        read = ReadHistory(command, streams, today);
        if (!read)
            return ExitFailure;
    }
    const std::vector<TPeriodOdds> periods = CountEveryPeriodOdds(today, command.GridPriceCents);
    std::optional<TOddsHistory> history;
    if (read)
        history.emplace(TOddsHistory{read->Payouts, read->Counted});
    WriteOddsReport(streams.Out, command.Format, periods, OddsGrids().size(),
                    history ? &*history : nullptr);
    return ExitChecked;
}

} // namespace CarluneCheck
