// Running carlune-check's commands in the test process, as main does.
#pragma once

#include "check/Commands.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace CheckTest {

// What one run left behind: its exit code and everything the command wrote to standard output and
// to standard error.
struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Parses the arguments as main does; a usage error is reported into err and the command never
// runs, otherwise the command runs with input as standard input.
inline RunResult RunWith(const std::vector<std::string_view> &arguments,
                         const std::string &input = "")
{
    using namespace CarluneCheck;
    std::istringstream in(input);
    std::ostringstream out, err;
    const auto parsed = ParseArguments(arguments);
    const int exitCode = std::holds_alternative<TUsageError>(parsed)
                             ? ReportUsageError(std::get<TUsageError>(parsed), err)
                             : RunCommand(std::get<TCommand>(parsed), {in, out, err});
    return {exitCode, out.str(), err.str()};
}

} // namespace CheckTest
