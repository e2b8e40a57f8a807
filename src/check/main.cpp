#include "check/CommandSupport.h"
#include "check/Commands.h"

#include <csignal>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char *argv[])
{
    using namespace CarluneCheck;
#ifdef _WIN32
    // The streams carry the same bytes as on Linux: LF line ends, no CR LF
    // translation and no end of input at a Ctrl-Z byte, as scripts expect.
    for (std::FILE *stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#endif
#ifdef SIGPIPE // not on Windows, where a write to a closed pipe fails anyway
    // A closed pipe then fails the write, which is reported, instead of
    // ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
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
