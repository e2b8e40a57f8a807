/*
 * TGridTally receives each scored draw and adds every winning grid's result to that grid's
 * TGridTotals. Record walks the ranks from the draw's best one on, reads the winning grids from a
 * bit mask per rank, and turns each rank into today's rank through FTodaysRanks before counting
 * it.
 */
#include "history/GridTotals.h"

#include "core/PrizeRanks.h"
#include "history/Money.h"

#include <bit>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// Better: a lower rank, else a payout known and larger.
bool Better(std::uint8_t rank, const std::optional<std::int64_t> &winnings, const TGridBest &best)
{
    // An empty best always loses; a different rank decides by the lower number alone.
    if (best.Rank == 0 || rank != best.Rank)
        return best.Rank == 0 || rank < best.Rank;
    // On an equal rank only a larger known payout wins, so on a tie the first draw read stays.
    return winnings && (!best.Winnings || *winnings > *best.Winnings);
}

} // namespace

void TGridTally::Record(const TScoredDraw &scored)
{
    const TDrawOutcome &outcome = scored.Outcome;
    if (outcome.BestRank == 0)
        return;
    const THistoryDraw &draw = scored.Draw;
    const TGamePeriod &period = scored.Period;
    const auto &todaysRanks = FTodaysRanks.Of(period);
    // No rank better than the best was won.
    const std::size_t ranks = period.Ranks.size();
    // i is the period's rank - 1, so it indexes GridsByRank, todaysRanks and PayoutCents alike.
    for (std::size_t i = outcome.BestRank - 1u; i < ranks; ++i) {
        if (outcome.GridsByRank[i] == 0)
            continue;
        const std::uint8_t today = todaysRanks[i];
        const std::optional<std::int64_t> payout = draw.PayoutCents[i] == UnknownPayout
                                                       ? std::nullopt
                                                       : std::optional(draw.PayoutCents[i]);
        // Bit g set means grid g won this rank; grids &= grids - 1 clears the lowest set bit, so
        // each winner is visited once, in increasing grid order. Example: 0b1010 visits grid 1,
        // then grid 3.
        for (std::uint64_t grids = outcome.GridsByRank[i]; grids != 0; grids &= grids - 1) {
            const auto g = static_cast<std::size_t>(std::countr_zero(grids));
            // Bits come lowest first, so once one is past the last grid, every later one is too.
            if (g >= FGrids.size())
                break;
            TGridTotals &grid = FGrids[g];
            ++grid.WinsByRank[today - 1u];
            // A grid wins one rank a draw.
            ++grid.WinningDraws;
            if (payout)
                AddExactly(grid.Winnings, *payout);
            else
                ++grid.UnknownWins;
            if (Better(today, payout, grid.Best))
                grid.Best = {today, payout, draw.Date, draw.Day, draw.File, draw.Line};
        }
    }
}

} // namespace CarluneHistory
