#include "history/GridScorer.h"

namespace CarluneHistory {

using namespace SoftwareUtils;

TGridScorer::TGridScorer(std::span<const TCombination> grids)
{
    // Values past 63 and grids past the 64th have no place; the 36 grids and
    // draws of 1 to 50 need none.
    for (std::size_t g = 0; g < grids.size() && g < 64; ++g) {
        const std::uint64_t bit = std::uint64_t{1} << g;
        for (unsigned i = GameRules.FirstNumberPos; i <= GameRules.LastNumberPos; ++i)
            if (grids[g][i] < Values)
                FGridsWithNumber[grids[g][i]] |= bit;
        for (unsigned i = GameRules.FirstStarPos; i <= GameRules.LastStarPos; ++i)
            if (grids[g][i] < Values)
                FGridsWithStar[grids[g][i]] |= bit;
    }
    const auto table = [](const auto &rankOf) {
        TRankTable ranks{};
        for (std::uint8_t numbers = 0; numbers <= 5; ++numbers)
            for (std::uint8_t stars = 0; stars <= 2; ++stars)
                ranks[numbers][stars] = rankOf(TFound{numbers, stars});
        return ranks;
    };
    for (const TGamePeriod &period : GamePeriods())
        FRanks.push_back(table([&](const TFound &found) { return PrizeRankIn(period, found); }));
    FTodaysRanks = table([](const TFound &found) { return PrizeRank(found); });
}

TDrawOutcome TGridScorer::Check(const TCombination &draw, const TGamePeriod &period) const
{
    const TRankTable &ranks = FRanks[static_cast<std::size_t>(&period - GamePeriods().data())];
    // Bit g of counter bit k: bit k of grid g's count. Each value counts
    // once, however often the draw repeats it.
    std::uint64_t seen = 0;
    const auto count = [&](unsigned first, unsigned last, const auto &gridsWith,
                           std::array<std::uint64_t, 3> &counter) {
        for (unsigned i = first; i <= last; ++i) {
            const std::uint8_t value = draw[i];
            if (value >= Values || (seen >> value & 1u))
                continue;
            seen |= std::uint64_t{1} << value;
            std::uint64_t carry = gridsWith[value];
            for (std::uint64_t &bit : counter) {
                const std::uint64_t next = bit & carry;
                bit ^= carry;
                carry = next;
            }
        }
        seen = 0;
    };
    std::array<std::uint64_t, 3> numbers{}, stars{};
    count(GameRules.FirstNumberPos, GameRules.LastNumberPos, FGridsWithNumber, numbers);
    count(GameRules.FirstStarPos, GameRules.LastStarPos, FGridsWithStar, stars);
    const auto exactly = [](const std::array<std::uint64_t, 3> &counter, unsigned value) {
        std::uint64_t grids = ~std::uint64_t{0};
        for (unsigned k = 0; k < counter.size(); ++k)
            grids &= (value >> k & 1u) ? counter[k] : ~counter[k];
        return grids;
    };

    TDrawOutcome outcome;
    for (unsigned n = 0; n <= 5; ++n) {
        const std::uint64_t withNumbers = exactly(numbers, n);
        if (withNumbers == 0)
            continue;
        for (unsigned s = 0; s <= 2; ++s) {
            const std::uint8_t rank = ranks[n][s];
            if (rank == 0)
                continue;
            unsigned wins = 0;
            for (std::uint64_t grids = withNumbers & exactly(stars, s); grids != 0;
                 grids &= grids - 1)
                ++wins;
            if (wins == 0)
                continue;
            outcome.WinsByRank[rank - 1u] += wins;
            outcome.WinsByTodaysRank[FTodaysRanks[n][s] - 1u] += wins;
            if (outcome.BestRank == 0 || rank < outcome.BestRank)
                outcome.BestRank = rank;
        }
    }
    outcome.StarTwelve = HasStarTwelve(draw);
    return outcome;
}

} // namespace CarluneHistory
