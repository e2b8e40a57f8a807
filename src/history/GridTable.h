// What each of the 36 grids won over a history: how often it won each rank,
// what it won, and its best draw.
#pragma once

#include "history/GridScorer.h"
#include "history/HistorySummary.h"
#include "history/Table.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CarluneHistory {

// One grid's win on one draw, in the draw's period.
struct TGridWin {
    std::size_t Grid = 0;               // 0 to 35
    std::uint8_t Rank = 0;              // the draw period's rank
    std::uint8_t TodaysRank = 0;        // today's rank of what it found
    std::optional<std::int64_t> Payout; // nothing: the file gives none
};

// The grids that won on `draw`, in grid order.
std::vector<TGridWin> GridWins(std::span<const SoftwareUtils::TCombination> grids,
                               const TScoredDraw &scored);

struct TGridTotal {
    TRankCounts WinsByTodaysRank{};
    unsigned WinningDraws = 0;
    std::int64_t Winnings = 0;    // of the draws whose winnings are known
    unsigned UnknownWinnings = 0; // wins on draws whose winnings are not
    std::uint8_t BestRank = 0;    // today's rank; 0: never won
    std::string BestDate;         // of the best draw, its earliest
    std::optional<std::chrono::sys_days> BestDay;
};

class TGridTable {
  public:
    explicit TGridTable(std::vector<SoftwareUtils::TCombination> grids);

    // Throws EAmountTooLarge rather than lose a cent.
    void Add(const TScoredDraw &scored);
    const std::vector<TGridTotal> &Totals() const { return FTotals; }
    // One row a grid, then the total, whose winnings are the report's.
    TTable Table(TFormat format) const;

  private:
    std::vector<SoftwareUtils::TCombination> FGrids;
    std::vector<TGridTotal> FTotals;
};

} // namespace CarluneHistory
