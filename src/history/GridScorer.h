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
    // In the draw's period; 0: no prize. No better rank has any win.
    std::uint8_t BestRank = 0;
    TRankCounts WinsByRank{}; // the draw period's ranks
    // The grids that won each of the period's ranks: bit g for grid g + 1.
    std::array<std::uint64_t, SoftwareUtils::PrizeRankCount> GridsByRank{};
    // The same wins under today's rank of what was found, so that draws of
    // every period add up in one table.
    TRankCounts WinsByTodaysRank{};
    // Star 12 came into the game after the grids were made for stars 1 to 11.
    bool StarTwelve = false;
};

// Today's rank of what wins each rank of `period`, one of GamePeriods():
// [r - 1] is PrizeRank(period.Ranks[r - 1]); 0 past the period's ranks.
const std::array<std::uint8_t, SoftwareUtils::MostPrizeRanks> &
TodaysRanks(const SoftwareUtils::TGamePeriod &period);

// TodaysRanks of the period last asked for, kept: the draws of a history
// come period after period.
class TTodaysRanksCache {
  public:
    const std::array<std::uint8_t, SoftwareUtils::MostPrizeRanks> &
    Of(const SoftwareUtils::TGamePeriod &period)
    {
        if (&period != FPeriod) {
            FPeriod = &period;
            FRanks = &TodaysRanks(period);
        }
        return *FRanks;
    }

  private:
    const SoftwareUtils::TGamePeriod *FPeriod = nullptr;
    const std::array<std::uint8_t, SoftwareUtils::MostPrizeRanks> *FRanks = nullptr;
};

// Scores draws against the grids. For each value, the set of grids holding it
// as a bit mask (36 grids, 36 bits); a draw then counts, for every grid at
// once, its shared numbers and stars in bit-sliced counters, and each rank
// of its period takes the grids whose counts it names. The grids are read
// under EuroMillionsRules, a draw under the rules of the period given with
// it (GameRulesIn), kept here: never under the core's GameRules.
class TGridScorer {
  public:
    explicit TGridScorer(std::span<const SoftwareUtils::TCombination> grids);
    TDrawOutcome Check(const SoftwareUtils::TCombination &draw,
                       const SoftwareUtils::TGamePeriod &period) const;

  private:
    static constexpr std::size_t Values = 64;

    // One rank of a period: what it takes to win it, and today's rank of that.
    struct TRankRule {
        std::uint8_t Numbers = 0, Stars = 0, Rank = 0, TodaysRank = 0;
    };
    struct TPeriodRules {
        SoftwareUtils::TGameRules Game; // where a draw of the period has its values
        std::array<TRankRule, SoftwareUtils::MostPrizeRanks> Ranks{}; // best first
        std::size_t Count = 0;
    };

    std::array<std::uint64_t, Values> FGridsWithNumber{};
    std::array<std::uint64_t, Values> FGridsWithStar{};
    std::vector<TPeriodRules> FRules; // index: the period's place in GamePeriods()
};

} // namespace CarluneHistory
