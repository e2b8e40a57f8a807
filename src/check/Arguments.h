// The command line of carlune-check.
#pragma once

#include "Table.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CarluneCheck {

enum class TMode { Draw, History, Guarantee, Help, Version };

struct TCommand {
    TMode Mode = TMode::Draw;
    TFormat Format = TFormat::Text;
    std::string HistoryPath;
    // The draw's words, UTF-8; none: the draw comes on standard input.
    std::vector<std::string> DrawWords;
};

struct TUsageError {
    std::string Message; // UTF-8
};

// `arguments` leaves out the program name. --help and --version win over
// everything else, as they do in most tools.
std::variant<TCommand, TUsageError> ParseArguments(std::span<const std::string_view> arguments);

std::string HelpText();
std::string VersionText();

} // namespace CarluneCheck
