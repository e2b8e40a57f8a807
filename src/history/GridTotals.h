// What each of the 36 grids did over a history: how often it won each rank,
// what it won, and its best draw.
#pragma once

#include "history/HistorySummary.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace CarluneHistory {

// The draw on which a grid did best: its best rank, then its largest payout
// known, then the first read.
struct TGridBest {
    std::uint8_t Rank = 0; // today's rank of what was found; 0: never won
    std::optional<std::int64_t> Winnings;
    std::string Date;                         // dd/mm/yyyy; empty for an undated draw
    std::optional<std::chrono::sys_days> Day; // the same date
    std::size_t File = 0, Line = 0;
};

struct TGridTotals {
    TRankCounts WinsByRank{}; // today's ranks
    unsigned WinningDraws = 0;
    std::int64_t Winnings = 0; // the wins whose payout is known
    unsigned UnknownWins = 0;  // wins without a payout
    TGridBest Best;
};

class TGridTally final : public TRecordSink {
  public:
    void Record(const TScoredDraw &scored) override;
    const std::array<TGridTotals, GridCount> &Grids() const { return FGrids; }

  private:
    std::array<TGridTotals, GridCount> FGrids{};
    TTodaysRanksCache FTodaysRanks;
};

} // namespace CarluneHistory
