#include "PrizeRanks.h"

#include <algorithm>
#include <array>

namespace SoftwareUtils {

namespace {

struct TRankEntry {
    TFound Shared;
    std::uint8_t Rank;
};

constexpr std::array<TRankEntry, PrizeRankCount> RankTable = {{
    {{5, 2}, 1},
    {{5, 1}, 2},
    {{5, 0}, 3},
    {{4, 2}, 4},
    {{4, 1}, 5},
    {{3, 2}, 6},
    {{4, 0}, 7},
    {{2, 2}, 8},
    {{3, 1}, 9},
    {{3, 0}, 10},
    {{1, 2}, 11},
    {{2, 1}, 12},
    {{2, 0}, 13},
}};

std::uint8_t CountSharedValues(const TCombination &draw, const TCombination &grid, unsigned first,
                               unsigned last)
{
    std::uint8_t shared = 0;
    for (unsigned i = first; i <= last; ++i) {
        const auto drawRange = draw.begin() + i;
        const bool seenBefore = std::find(draw.begin() + first, drawRange, draw[i]) != drawRange;
        const bool inGrid = std::find(grid.begin() + first, grid.begin() + last + 1, draw[i]) !=
                            grid.begin() + last + 1;
        if (!seenBefore && inGrid)
            ++shared;
    }
    return shared;
}

} // namespace

std::uint8_t PrizeRank(const TFound &shared)
{
    const auto entry = std::find_if(RankTable.begin(), RankTable.end(),
                                    [&](const TRankEntry &e) { return e.Shared == shared; });
    return entry == RankTable.end() ? 0 : entry->Rank;
}

TFound SharedValues(const TCombination &draw, const TCombination &grid)
{
    const TGameRules &rules = GameRules;
    return {CountSharedValues(draw, grid, rules.FirstNumberPos, rules.LastNumberPos),
            CountSharedValues(draw, grid, rules.FirstStarPos, rules.LastStarPos)};
}

} // namespace SoftwareUtils
