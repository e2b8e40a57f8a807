// The command line of carlune-check.
#pragma once

#include "history/PlayedDraws.h"
#include "history/Table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CarluneCheck {

using CarluneHistory::TFormat;

enum class TMode { Draw, History, Guarantee, Odds, Update, Help, Version };

// The tables of a history's report: all of them, or the one --tableau names.
enum class TTablePick { All, Draws, Ranks, Grids, Years, Counts };

// The lowest and highest --prix, in cents.
inline constexpr std::int64_t LeastGridPriceCents = 10;
inline constexpr std::int64_t MostGridPriceCents = 1000;

struct TCommand {
    TMode Mode = TMode::Draw;
    TFormat Format = TFormat::Text;
    // --tableur: the CSV with a UTF-8 byte order mark and CR LF line ends.
    bool Spreadsheet = false;
    TTablePick Table = TTablePick::All;
    // "-" stands for standard input. With --chances, the payouts' history,
    // if any.
    std::vector<std::string> HistoryPaths;
    // --historique-garde: the archives kept by --mettre-a-jour are read
    // first, before HistoryPaths.
    bool KeptHistory = false;
    // --prix: one price for every draw, in cents; else the price of each date.
    std::optional<std::int64_t> GridPriceCents;
    // --joue, --depuis and --pause: the draws the player played; by default
    // every one.
    CarluneHistory::TPlayedDraws Played;
    std::string ChartPath; // --graphique; empty: no chart
    // The draw's words, UTF-8; none: the draw comes on standard input.
    std::vector<std::string> DrawWords;
};

struct TUsageError {
    std::string Message; // UTF-8
};

// `arguments` leaves out the program name. --aide and --version win over
// everything else, as they do in most tools. Every option has a French name;
// the English ones of earlier versions stay as its aliases.
std::variant<TCommand, TUsageError> ParseArguments(std::span<const std::string_view> arguments);

std::string HelpText();
std::string VersionText();

} // namespace CarluneCheck
