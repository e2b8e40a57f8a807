// Scoring draws against the 36 grids: for each draw, its best rank and the
// winning grids per rank, under the rules of the draw's period.
#pragma once

#include "core/GamePeriods.h"
#include "core/PrizeRanks.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace CarluneHistory {

inline constexpr std::size_t GridCount = 36;

using TRankCounts = std::array<unsigned, SoftwareUtils::PrizeRankCount>; // index: rank - 1

struct TDrawOutcome {
    std::uint8_t BestRank = 0; // in the draw's period; 0: no prize
    TRankCounts WinsByRank{};  // the draw period's ranks
    // The same wins under today's rank of what was found, so that draws of
    // every period add up in one table.
    TRankCounts WinsByTodaysRank{};
    // Star 12 came into the game after the grids were made for stars 1 to 11.
    bool StarTwelve = false;
};

// Scores draws against the grids. For each value, the set of grids holding it
// as a bit mask (36 grids, 36 bits); a draw then counts, for every grid at
// once, its shared numbers and stars in bit-sliced counters.
class TGridScorer {
  public:
    explicit TGridScorer(std::span<const SoftwareUtils::TCombination> grids);
    TDrawOutcome Check(const SoftwareUtils::TCombination &draw,
                       const SoftwareUtils::TGamePeriod &period) const;

  private:
    static constexpr std::size_t Values = 64;
    // [numbers][stars]: the rank, 0 for none.
    using TRankTable = std::array<std::array<std::uint8_t, 3>, 6>;

    std::array<std::uint64_t, Values> FGridsWithNumber{};
    std::array<std::uint64_t, Values> FGridsWithStar{};
    std::vector<TRankTable> FRanks; // index: the period's place in GamePeriods()
    TRankTable FTodaysRanks{};
};

} // namespace CarluneHistory
