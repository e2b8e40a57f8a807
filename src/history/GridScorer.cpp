#include "history/GridScorer.h"

#include <bit>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// The grids in `grids`. std::popcount is a call into libgcc where the
// processor's baseline (x86-64 as Debian builds for it) has no population
// count instruction; these few operations stay inline (the bit-counting
// method of Hacker's Delight, 2nd ed., 5-1).
unsigned GridsIn(std::uint64_t grids)
{
    grids -= (grids >> 1) & 0x5555555555555555u;
    grids = (grids & 0x3333333333333333u) + ((grids >> 2) & 0x3333333333333333u);
    grids = (grids + (grids >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((grids * 0x0101010101010101u) >> 56);
}

} // namespace

const std::array<std::uint8_t, MostPrizeRanks> &TodaysRanks(const TGamePeriod &period)
{
    using TRanks = std::array<std::uint8_t, MostPrizeRanks>;
    static const std::vector<TRanks> Table = [] {
        std::vector<TRanks> table;
        for (const TGamePeriod &each : GamePeriods()) {
            TRanks &ranks = table.emplace_back();
            for (std::size_t r = 0; r < each.Ranks.size() && r < ranks.size(); ++r)
                ranks[r] = PrizeRank(each.Ranks[r]);
        }
        return table;
    }();
    return Table[static_cast<std::size_t>(&period - GamePeriods().data())];
}

TGridScorer::TGridScorer(std::span<const TCombination> grids)
{
    // Values past 63 and grids past the 64th have no place; the 36 grids and
    // draws of 1 to 50 need none.
    const TGameRules &made = EuroMillionsRules; // the rules the grids were made for
    for (std::size_t g = 0; g < grids.size() && g < 64; ++g) {
        const std::uint64_t bit = std::uint64_t{1} << g;
        for (unsigned i = made.FirstNumberPos; i <= made.LastNumberPos; ++i)
            if (grids[g][i] < Values)
                FGridsWithNumber[grids[g][i]] |= bit;
        for (unsigned i = made.FirstStarPos; i <= made.LastStarPos; ++i)
            if (grids[g][i] < Values)
                FGridsWithStar[grids[g][i]] |= bit;
    }
    for (const TGamePeriod &period : GamePeriods()) {
        TPeriodRules &rules = FRules.emplace_back();
        rules.Game = GameRulesIn(period);
        for (std::size_t r = 0; r < period.Ranks.size() && r < rules.Ranks.size(); ++r) {
            const TFound &found = period.Ranks[r];
            if (found.NumbersFound > 5 || found.StarsFound > 2)
                continue; // more than a grid holds: never won
            rules.Ranks[rules.Count++] = {found.NumbersFound, found.StarsFound,
                                          static_cast<std::uint8_t>(r + 1), PrizeRank(found)};
        }
    }
}

TDrawOutcome TGridScorer::Check(const TCombination &draw, const TGamePeriod &period) const
{
    const TPeriodRules &rules = FRules[static_cast<std::size_t>(&period - GamePeriods().data())];
    // Bit g of counter bit k: bit k of grid g's count. Each value counts
    // once, however often the draw repeats it; without a branch, as values
    // seldom repeat.
    const auto count = [&](unsigned first, unsigned last, const auto &gridsWith) {
        std::array<std::uint64_t, 3> counter{};
        std::uint64_t seen = 0;
        for (unsigned i = first; i <= last; ++i) {
            const std::uint8_t value = draw[i];
            const std::uint64_t mark = std::uint64_t{1} << (value % Values);
            const bool counted = value < Values && (seen & mark) == 0;
            seen |= mark;
            std::uint64_t carry = gridsWith[value % Values] & (std::uint64_t{0} - counted);
            for (std::uint64_t &bit : counter) {
                const std::uint64_t next = bit & carry;
                bit ^= carry;
                carry = next;
            }
        }
        return counter;
    };
    // The grids whose count is exactly `value`, for each value.
    const auto exactly = [](const std::array<std::uint64_t, 3> &counter, auto &grids) {
        for (unsigned value = 0; value < grids.size(); ++value)
            grids[value] = ((value & 1u) ? counter[0] : ~counter[0]) &
                           ((value & 2u) ? counter[1] : ~counter[1]) &
                           ((value & 4u) ? counter[2] : ~counter[2]);
    };
    std::array<std::uint64_t, 6> withNumbers;
    std::array<std::uint64_t, 3> withStars;
    const TGameRules &game = rules.Game;
    exactly(count(game.FirstNumberPos, game.LastNumberPos, FGridsWithNumber), withNumbers);
    exactly(count(game.FirstStarPos, game.LastStarPos, FGridsWithStar), withStars);

    TDrawOutcome outcome;
    for (std::size_t r = 0; r < rules.Count; ++r) {
        const TRankRule &rule = rules.Ranks[r];
        const std::uint64_t grids = withNumbers[rule.Numbers] & withStars[rule.Stars];
        if (grids == 0)
            continue;
        const unsigned wins = GridsIn(grids);
        outcome.GridsByRank[rule.Rank - 1u] = grids;
        outcome.WinsByRank[rule.Rank - 1u] = wins;
        outcome.WinsByTodaysRank[rule.TodaysRank - 1u] += wins;
        if (outcome.BestRank == 0)
            outcome.BestRank = rule.Rank; // the rules go from the best rank down
    }
    outcome.StarTwelve = HasStarTwelve(draw, game);
    return outcome;
}

} // namespace CarluneHistory
