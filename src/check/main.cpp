#include "check/CommandSupport.h"
#include "check/Commands.h"
#include "check/Console.h"
#include "check/Log.h"
#ifdef CARLUNE_CHECK_UPDATE
#include "check/update/UpdateRun.h"
#endif

#include <csignal>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    using namespace CarluneCheck;
#ifdef SIGPIPE // not on Windows, where a write to a closed pipe fails anyway
    // A closed pipe then fails the write, which is reported, instead of
    // ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
    // Binary streams on Windows, and French that a console shows right.
    const TProgramStreams streams(argc, argv);
    try {
        const std::vector<std::string_view> arguments(streams.Arguments().begin(),
                                                      streams.Arguments().end());
        const auto parsed = ParseArguments(arguments);
        if (const auto *error = std::get_if<TUsageError>(&parsed))
            return ReportUsageError(*error, std::cerr);
#ifdef CARLUNE_CHECK_UPDATE
        const TKeptArchiveCommands kept = CarluneCheckUpdate::KeptArchiveCommands();
#else
        const TKeptArchiveCommands kept;
#endif
        return RunCommand(std::get<TCommand>(parsed), {std::cin, std::cout, std::cerr}, kept);
    } catch (const std::bad_alloc &) {
        TLog(std::cerr).Write(OutOfMemoryMessage);
        return ExitFailure;
    }
}
