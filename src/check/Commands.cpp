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
#include <optional>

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

constexpr std::string_view NoUpdateMessage =
    "ce carlune-check a été construit sans la mise à jour des archives (le module Network de "
    "Qt manquait)";

// The command with the archives kept read first, before its own files; or
// nothing, its failure written, when they cannot be had.
std::optional<TCommand> WithKeptArchives(const TCommand &command, TStreams streams,
                                         const TKeptArchiveCommands &kept)
{
    TLog log(streams.Err);
    if (!kept.Paths) {
        log.Write(NoUpdateMessage);
        return std::nullopt;
    }
    auto paths = kept.Paths(streams.Err);
    if (const auto *problem = std::get_if<std::string>(&paths)) {
        log.Write(*problem);
        return std::nullopt;
    }
    TCommand withKept = command;
    std::vector<std::string> &all = std::get<std::vector<std::string>>(paths);
    all.insert(all.end(), command.HistoryPaths.begin(), command.HistoryPaths.end());
    withKept.HistoryPaths = std::move(all);
    return withKept;
}

int RunMode(const TCommand &command, TStreams streams, const TKeptArchiveCommands &kept)
{
    switch (command.Mode) {
    case TMode::Help:
        streams.Out << HelpText();
        return ExitChecked;
    case TMode::Version:
        streams.Out << VersionText();
        return ExitChecked;
    case TMode::History:
    case TMode::Odds: {
        std::optional<TCommand> withKept;
        if (command.KeptHistory && !(withKept = WithKeptArchives(command, streams, kept)))
            return ExitFailure;
        const TCommand &run = withKept ? *withKept : command;
        return command.Mode == TMode::Odds ? CheckOdds(run, streams, Today())
                                           : CheckHistory(run, streams, Today());
    }
    case TMode::Update:
        if (!kept.Update) {
            TLog(streams.Err).Write(NoUpdateMessage);
            return ExitFailure;
        }
        return kept.Update(streams);
    case TMode::Guarantee:
        return CheckGuarantee(command, streams);
    case TMode::Draw:
        break;
    }
    return CheckOneDraw(command, streams);
}

int RunWritten(const TCommand &command, TStreams streams, const TKeptArchiveCommands &kept)
{
    const int code = RunMode(command, streams, kept);
    streams.Out.flush();
    CheckWritten(streams.Out);
    return code;
}

} // namespace

int RunCommand(const TCommand &command, TStreams streams, const TKeptArchiveCommands &kept)
{
    // The checking commands run on the core's check run and guarantee, which
    // read the window's rules: set once, with today's stars 1 to 12 (the
    // window keeps 11), before any work. The history is given its rules.
    if (command.Mode == TMode::Draw || command.Mode == TMode::Guarantee)
        GameRules = GameRulesIn(CurrentGamePeriod());
    try {
        if (!command.Spreadsheet)
            return RunWritten(command, streams, kept);
        CarluneHistory::TSpreadsheetBuffer buffer(*streams.Out.rdbuf());
        std::ostream out(&buffer);
        if (!buffer.Start())
            out.setstate(std::ios::badbit);
        CheckWritten(out);
        return RunWritten(command, {streams.In, out, streams.Err}, kept);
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
