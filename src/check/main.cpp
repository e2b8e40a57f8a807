#include "CommandSupport.h"
#include "Commands.h"

#include <csignal>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    using namespace CarluneCheck;
    // A closed pipe then fails the write, which is reported, instead of
    // ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const auto parsed = ParseArguments(arguments);
        if (const auto *error = std::get_if<TUsageError>(&parsed))
            return ReportUsageError(*error, std::cerr);
        return RunCommand(std::get<TCommand>(parsed), {std::cin, std::cout, std::cerr});
    } catch (const std::bad_alloc &) {
        std::cerr << ProgramName << ": " << OutOfMemoryMessage << '\n';
        return ExitFailure;
    }
}
