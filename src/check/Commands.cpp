#include "check/Commands.h"

#include "check/DrawRun.h"
#include "check/GuaranteeRun.h"
#include "check/HistoryRun.h"
#include "check/Log.h"
#include "check/OddsRun.h"
#include "core/GamePeriods.h"
#include "history/Money.h"
#include "history/SpreadsheetOutput.h"

#include <chrono>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// The date today in UTC: never a day behind Paris, where the draws are
// held in the evening.
std::chrono::sys_days Today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

int RunMode(const TCommand &command, TStreams streams)
{
    switch (command.Mode) {
    case TMode::Help:
        streams.Out << HelpText();
        return ExitChecked;
    case TMode::Version:
        streams.Out << VersionText();
        return ExitChecked;
    case TMode::History:
        return CheckHistory(command, streams, Today());
    case TMode::Guarantee:
        return CheckGuarantee(command, streams);
    case TMode::Odds:
        return CheckOdds(command, streams, Today());
    case TMode::Draw:
        break;
    }
    return CheckOneDraw(command, streams);
}

int RunWritten(const TCommand &command, TStreams streams)
{
    const int code = RunMode(command, streams);
    streams.Out.flush();
    CheckWritten(streams.Out);
    return code;
}

} // namespace

int RunCommand(const TCommand &command, TStreams streams)
{
    // The checking commands run on the core's check run and guarantee, which
    // read the window's rules: set once, with today's stars 1 to 12 (the
    // window keeps 11), before any work. The history is given its rules.
    if (command.Mode == TMode::Draw || command.Mode == TMode::Guarantee)
        GameRules = GameRulesIn(CurrentGamePeriod());
    try {
        if (!command.Spreadsheet)
            return RunWritten(command, streams);
        CarluneHistory::TSpreadsheetBuffer buffer(*streams.Out.rdbuf());
        std::ostream out(&buffer);
        if (!buffer.Start())
            out.setstate(std::ios::badbit);
        CheckWritten(out);
        return RunWritten(command, {streams.In, out, streams.Err});
    } catch (const EWriteFailed &error) {
        // As grep or cat: the reader of a pipe went away, nothing to say.
        if (!error.PipeClosed())
            TLog(streams.Err).Write(error.what());
    } catch (const CarluneHistory::EAmountTooLarge &error) {
        TLog(streams.Err).Write(error.what());
    } catch (const std::bad_alloc &) {
        TLog(streams.Err).Write(OutOfMemoryMessage);
    }
    return ExitFailure;
}

int ReportUsageError(const TUsageError &error, std::ostream &err)
{
    TLog(err).Write(error.Message);
    err << "Essayez « " << ProgramName << " --aide » pour plus d'informations.\n";
    return ExitFailure;
}

} // namespace CarluneCheck
