#include "Commands.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    using namespace CarluneCheck;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = ParseArguments(arguments);
    if (const auto *error = std::get_if<TUsageError>(&parsed))
        return ReportUsageError(*error, std::cerr);
    return RunCommand(std::get<TCommand>(parsed), {std::cin, std::cout, std::cerr});
}
