/*
 * Counts the values a draw shares with a grid, main numbers and stars apart, and turns such a
 * count into the rank of the current game period. Each range is the positions GameRules gives it,
 * and an empty range (first above last) counts 0.
 */
#include "core/PrizeRanks.h"

#include "core/GamePeriods.h"

#include <algorithm>

namespace SoftwareUtils {

namespace {

std::uint8_t CountSharedValues(const TCombination &draw, const TCombination &grid, unsigned first,
                               unsigned last)
{
    std::uint8_t shared = 0;
    for (unsigned i = first; i <= last; ++i) {
        const auto drawRange = draw.begin() + i;
        // Only the draw's earlier positions in the range are searched, so the first copy of a
        // repeated value is the one tested against the grid and later copies add nothing.
        const bool seenBefore = std::find(draw.begin() + first, drawRange, draw[i]) != drawRange;
        const bool inGrid = std::find(grid.begin() + first, grid.begin() + last + 1, draw[i]) !=
                            grid.begin() + last + 1;
        if (!seenBefore && inGrid)
            ++shared;
    }
    return shared;
}

} // namespace

std::uint8_t PrizeRank(const TFound &shared) { return PrizeRankIn(CurrentGamePeriod(), shared); }

TFound SharedValues(const TCombination &draw, const TCombination &grid)
{
    const TGameRules &rules = GameRules;
    return {CountSharedValues(draw, grid, rules.FirstNumberPos, rules.LastNumberPos),
            CountSharedValues(draw, grid, rules.FirstStarPos, rules.LastStarPos)};
}

} // namespace SoftwareUtils
