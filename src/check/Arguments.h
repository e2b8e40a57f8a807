// The command line of carlune-check.
#pragma once

#include "check/Table.h"

#include <cstdint>
#include <optional>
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
    // "-" stands for standard input.
    std::vector<std::string> HistoryPaths;
    // --prix: one price for every draw, in cents; else the price of each date.
    std::optional<std::int64_t> GridPriceCents;
    std::string ChartPath; // --graphique; empty: no chart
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
