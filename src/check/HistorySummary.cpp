#include "HistorySummary.h"

namespace CarluneCheck {

using namespace SoftwareUtils;

TDrawOutcome CheckHistoryDraw(const TCombination &draw, std::span<const TCombination> grids)
{
    constexpr std::uint8_t StarTwelve = 12;
    TDrawOutcome outcome;
    for (const TCombination &grid : grids) {
        const std::uint8_t rank = PrizeRank(SharedValues(draw, grid));
        if (rank == 0)
            continue;
        ++outcome.WinsByRank[rank - 1u];
        if (outcome.BestRank == 0 || rank < outcome.BestRank)
            outcome.BestRank = rank;
    }
    for (unsigned i = GameRules.FirstStarPos; i <= GameRules.LastStarPos; ++i)
        outcome.StarTwelve = outcome.StarTwelve || draw[i] == StarTwelve;
    return outcome;
}

void TTally::Add(const TDrawOutcome &outcome)
{
    ++Draws;
    if (outcome.BestRank == 0)
        ++NoPrize;
    for (std::size_t i = 0; i < WinsByRank.size(); ++i) {
        WinsByRank[i] += outcome.WinsByRank[i];
        DrawsByRank[i] += outcome.WinsByRank[i] != 0 ? 1u : 0u;
    }
}

} // namespace CarluneCheck
