#include "check/CommandSupport.h"
#include "check/Commands.h"
#include "check/Console.h"
#include "check/Log.h"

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
        return RunCommand(std::get<TCommand>(parsed), {std::cin, std::cout, std::cerr});
    } catch (const std::bad_alloc &) {
        TLog(std::cerr).Write(OutOfMemoryMessage);
        return ExitFailure;
    }
}
