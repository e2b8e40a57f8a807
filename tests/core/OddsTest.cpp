#include "core/Odds.h"
#include "core/BuiltInCombinations.h"
#include "core/Guarantee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

using namespace SoftwareUtils;

namespace {

// The grids as lists of values, as a player writes them.
struct TPlainGrid {
    std::vector<unsigned> Numbers, Stars;
};

TOddsGrid MaskOf(const TPlainGrid &grid)
{
    TOddsGrid mask;
    for (unsigned n : grid.Numbers)
        mask.Numbers |= std::uint64_t{1} << n;
    for (unsigned s : grid.Stars)
        mask.Stars |= std::uint64_t{1} << s;
    return mask;
}

std::vector<TOddsGrid> MasksOf(const std::vector<TPlainGrid> &grids)
{
    std::vector<TOddsGrid> masks;
    for (const TPlainGrid &grid : grids)
        masks.push_back(MaskOf(grid));
    return masks;
}

// Every `size`-value set of 1 to `highest`, as lists, the way a player counts.
std::vector<std::vector<unsigned>> AllSets(unsigned highest, unsigned size)
{
    std::vector<std::vector<unsigned>> sets;
    std::vector<bool> chosen(highest, false);
    std::fill(chosen.end() - size, chosen.end(), true);
    do {
        std::vector<unsigned> set;
        for (unsigned v = 0; v < highest; ++v)
            if (chosen[v])
                set.push_back(v + 1);
        sets.push_back(set);
    } while (std::next_permutation(chosen.begin(), chosen.end()));
    return sets;
}

unsigned CountIn(const std::vector<unsigned> &values, const std::vector<unsigned> &drawn)
{
    return static_cast<unsigned>(std::count_if(values.begin(), values.end(), [&](unsigned v) {
        return std::find(drawn.begin(), drawn.end(), v) != drawn.end();
    }));
}

// The rank (1 on) of what a grid found, or 0.
std::size_t RankOf(std::span<const TFound> ranks, unsigned numbers, unsigned stars)
{
    for (std::size_t r = 0; r < ranks.size(); ++r)
        if (ranks[r].NumbersFound == numbers && ranks[r].StarsFound == stars)
            return r + 1;
    return 0;
}

// Draw after draw, grid after grid, value after value: the slow count every
// figure of CountOdds must equal.
TOddsTable SlowOdds(const TOddsGame &game, const std::vector<TPlainGrid> &grids)
{
    const std::size_t ranks = game.Ranks.size();
    TOddsTable table;
    table.DrawsWithRank.assign(ranks, 0);
    table.DrawsWithBest.assign(ranks, 0);
    table.DrawsByWinners.assign(grids.size() + 1, 0);
    table.WinsByRank.assign(ranks, 0);
    table.WinProducts.assign(ranks * ranks, 0);
    const auto starSets = AllSets(game.HighestStar, game.DrawnStars);
    for (const auto &numbers : AllSets(game.HighestNumber, game.DrawnNumbers))
        for (const auto &stars : starSets) {
            ++table.Draws;
            std::vector<bool> won(ranks, false);
            std::vector<std::uint64_t> wins(ranks, 0);
            std::size_t winners = 0;
            for (const TPlainGrid &grid : grids) {
                const std::size_t rank =
                    RankOf(game.Ranks, CountIn(grid.Numbers, numbers), CountIn(grid.Stars, stars));
                if (rank == 0)
                    continue;
                ++winners;
                won[rank - 1] = true;
                ++wins[rank - 1];
                ++table.WinsByRank[rank - 1];
            }
            for (std::size_t r = 0; r < ranks; ++r)
                for (std::size_t q = 0; q < ranks; ++q)
                    table.WinProducts[r * ranks + q] += wins[r] * wins[q];
            ++table.DrawsByWinners[winners];
            bool best = true;
            for (std::size_t r = 0; r < ranks; ++r)
                if (won[r]) {
                    ++table.DrawsWithRank[r];
                    if (best)
                        ++table.DrawsWithBest[r];
                    best = false;
                }
        }
    return table;
}

void ExpectSameTables(const TOddsTable &counted, const TOddsTable &slow)
{
    EXPECT_EQ(counted.Draws, slow.Draws);
    EXPECT_EQ(counted.DrawsWithRank, slow.DrawsWithRank);
    EXPECT_EQ(counted.DrawsWithBest, slow.DrawsWithBest);
    EXPECT_EQ(counted.DrawsByWinners, slow.DrawsByWinners);
    EXPECT_EQ(counted.WinsByRank, slow.WinsByRank);
    EXPECT_EQ(counted.WinProducts, slow.WinProducts);
}

std::uint64_t Sum(const std::vector<std::uint64_t> &counts)
{
    std::uint64_t sum = 0;
    for (std::uint64_t count : counts)
        sum += count;
    return sum;
}

// `count` distinct grids of the game, from a fixed seed.
std::vector<TPlainGrid> SeededGrids(const TOddsGame &game, std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::set<std::pair<std::vector<unsigned>, std::vector<unsigned>>> seen;
    std::vector<TPlainGrid> grids;
    const auto pick = [&random](unsigned highest, unsigned size) {
        std::vector<unsigned> values(highest);
        for (unsigned v = 0; v < highest; ++v)
            values[v] = v + 1;
        std::shuffle(values.begin(), values.end(), random);
        values.resize(size);
        std::sort(values.begin(), values.end());
        return values;
    };
    while (grids.size() < count) {
        TPlainGrid grid{pick(game.HighestNumber, game.DrawnNumbers),
                        pick(game.HighestStar, game.DrawnStars)};
        if (seen.insert({grid.Numbers, grid.Stars}).second)
            grids.push_back(grid);
    }
    return grids;
}

TGameRules TodaysGridRules()
{
    TGameRules rules = EuroMillionsRules;
    rules.HighestStar = CurrentGamePeriod().HighestStar;
    return rules;
}

std::vector<TOddsGrid> BuiltInMasks(const TGameRules &rules)
{
    // The built-in file is read under the rules in force, as the programs do.
    const TGameRules kept = GameRules;
    GameRules = rules;
    std::vector<TOddsGrid> masks;
    for (const TCombination &grid : BuiltInGrids())
        masks.push_back(OddsGridOf(grid, rules));
    GameRules = kept;
    return masks;
}

// The built-in grids cut to a game of `highestNumber` numbers and
// `highestStar` stars: their values above those left out, as CountOdds does.
std::vector<TPlainGrid> BuiltInPlain()
{
    std::vector<TPlainGrid> grids;
    for (const TOddsGrid &mask : BuiltInMasks(TodaysGridRules())) {
        TPlainGrid grid;
        for (unsigned v = 1; v < 64; ++v) {
            if (mask.Numbers >> v & 1)
                grid.Numbers.push_back(v);
            if (mask.Stars >> v & 1)
                grid.Stars.push_back(v);
        }
        grids.push_back(grid);
    }
    return grids;
}

std::vector<TPlainGrid> CutTo(const std::vector<TPlainGrid> &grids, unsigned highestNumber,
                              unsigned highestStar)
{
    std::vector<TPlainGrid> cut;
    for (const TPlainGrid &grid : grids) {
        TPlainGrid kept;
        for (unsigned n : grid.Numbers)
            if (n <= highestNumber)
                kept.Numbers.push_back(n);
        for (unsigned s : grid.Stars)
            if (s <= highestStar)
                kept.Stars.push_back(s);
        cut.push_back(kept);
    }
    return cut;
}

} // namespace

TEST(Odds, GridHoldsTheValuesAtTheRulesPositions)
{
    TCombination grid{};
    const std::array<std::uint8_t, 7> values = {1, 3, 25, 38, 47, 1, 12};
    std::copy(values.begin(), values.end(), grid.begin() + 1);
    const TOddsGrid mask = OddsGridOf(grid, TodaysGridRules());
    EXPECT_EQ(mask.Numbers, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 3) |
                                (std::uint64_t{1} << 25) | (std::uint64_t{1} << 38) |
                                (std::uint64_t{1} << 47));
    EXPECT_EQ(mask.Stars, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 12));
}

// Reduced games, each counted the slow way, with the built-in grids cut to
// them and with other grid sets: one grid, grids alike, random grids, grids
// holding values the game does not draw.
TEST(Odds, EqualsTheSlowCountOnReducedGames)
{
    // Today's ranks, on fewer numbers and stars.
    const std::span<const TFound> Ranks = CurrentGamePeriod().Ranks;
    static constexpr std::array<TFound, 3> FewRanks = {{{3, 1}, {2, 1}, {3, 0}}};
    struct TCase {
        const char *Name;
        TOddsGame Game;
        std::vector<TPlainGrid> Grids;
    };
    const TOddsGame twenty{20, 5, 5, 2, Ranks};
    const TOddsGame small{9, 3, 4, 1, FewRanks};
    const std::vector<TPlainGrid> builtIn = BuiltInPlain();
    const std::vector<TCase> cases = {
        {"36 grids cut to 20 numbers and 5 stars", twenty, CutTo(builtIn, 20, 5)},
        {"one grid", twenty, {{{1, 2, 3, 4, 5}, {1, 2}}}},
        {"the same numbers, other stars",
         twenty,
         {{{1, 2, 3, 4, 5}, {1, 2}}, {{1, 2, 3, 4, 5}, {3, 4}}, {{1, 2, 3, 4, 5}, {1, 5}}}},
        {"values past the game", twenty, {{{1, 2, 3, 4, 45}, {1, 11}}, {{6, 7, 8, 9, 10}, {2, 3}}}},
        {"36 random grids", twenty, SeededGrids(twenty, 36, 7)},
        {"64 random grids", twenty, SeededGrids(twenty, 64, 11)},
        {"a small game of three ranks", small, SeededGrids(small, 5, 3)},
        {"no grid", small, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSameTables(CountOdds(c.Game, MasksOf(c.Grids)), SlowOdds(c.Game, c.Grids));
    }
}

// The spread of the winnings at a draw, from the second moments, equals the
// average and variance of the winnings worked out draw by draw on a reduced
// game, with payouts as uneven as a jackpot's.
TEST(Odds, SpreadAtDrawEqualsTheWinningsDrawByDraw)
{
    const std::span<const TFound> ranks = CurrentGamePeriod().Ranks;
    const TOddsGame game{20, 5, 5, 2, ranks};
    const std::vector<TPlainGrid> grids = CutTo(BuiltInPlain(), 20, 5);
    std::vector<long double> payouts;
    for (std::size_t r = 0; r < ranks.size(); ++r)
        payouts.push_back(1e9L / static_cast<long double>((r + 1) * (r + 1) * (r + 1)) + 3);
    long double sum = 0, squares = 0;
    std::uint64_t draws = 0;
    const auto starSets = AllSets(game.HighestStar, game.DrawnStars);
    for (const auto &numbers : AllSets(game.HighestNumber, game.DrawnNumbers))
        for (const auto &stars : starSets) {
            long double winnings = 0;
            for (const TPlainGrid &grid : grids)
                if (const std::size_t rank =
                        RankOf(ranks, CountIn(grid.Numbers, numbers), CountIn(grid.Stars, stars)))
                    winnings += payouts[rank - 1];
            sum += winnings;
            squares += winnings * winnings;
            ++draws;
        }
    const long double mean = sum / draws;
    const long double variance = squares / draws - mean * mean;
    const TOddsTable table = CountOdds(game, MasksOf(grids));
    const TDrawSpread spread = SpreadAtDraw(table, payouts);
    EXPECT_NEAR(static_cast<double>(spread.Mean / mean), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(spread.Variance / variance), 1.0, 1e-9);
}

// Each table adds up to every draw: the draws by winners, and the draws by
// best rank with those that win nothing; each grid wins at most one rank.
TEST(Odds, EveryPeriodsTablesAddUpToItsDraws)
{
    const TGameRules rules = TodaysGridRules();
    const std::vector<TOddsGrid> grids = BuiltInMasks(rules);
    for (const TGamePeriod &period : GamePeriods()) {
        SCOPED_TRACE(period.HighestStar);
        const TOddsGame game = OddsGameOf(period, rules);
        const TOddsTable table = CountOdds(game, grids);
        EXPECT_EQ(table.Draws, Binomial(50, 5) * Binomial(period.HighestStar, 2));
        EXPECT_EQ(Sum(table.DrawsByWinners), table.Draws);
        EXPECT_EQ(Sum(table.DrawsWithBest) + table.DrawsWithNothing(), table.Draws);
        std::uint64_t wins = 0;
        for (std::size_t w = 0; w < table.DrawsByWinners.size(); ++w)
            wins += w * table.DrawsByWinners[w];
        // Counted draw by draw against the grids' own chances, apart; and
        // the winners squared against the grids' pairs.
        EXPECT_EQ(wins, Sum(table.WinsByRank));
        std::uint64_t squares = 0;
        for (std::size_t w = 0; w < table.DrawsByWinners.size(); ++w)
            squares += w * w * table.DrawsByWinners[w];
        EXPECT_EQ(squares, Sum(table.WinProducts));
        for (std::size_t r = 0; r < period.Ranks.size(); ++r) {
            EXPECT_LE(table.DrawsWithBest[r], table.DrawsWithRank[r]);
            EXPECT_LE(table.DrawsWithRank[r], table.WinsByRank[r]);
            // A grid wins one rank at a time: its own pair adds to the square.
            EXPECT_GE(table.WinProduct(r + 1, r + 1), table.WinsByRank[r]);
            for (std::size_t s = 0; s < period.Ranks.size(); ++s)
                EXPECT_EQ(table.WinProduct(r + 1, s + 1), table.WinProduct(s + 1, r + 1));
        }
    }
}

// What --garantie proves shows in the odds: every set of five numbers shares
// at least two with a grid, so that today every draw wins rank 13 or better;
// and the draws whose best rank is among the five-number ranks are the sets
// sharing five numbers with a grid, with any stars.
TEST(Odds, TheGuaranteeShowsInTodaysOdds)
{
    const TGameRules rules = TodaysGridRules();
    const TGameRules kept = GameRules;
    GameRules = rules;
    const TGuaranteeTable guarantee = ComputeGuarantee(BuiltInGrids());
    GameRules = kept;
    ASSERT_EQ(guarantee.LeastBest(), 2u);

    const TGamePeriod &today = CurrentGamePeriod();
    const TOddsTable table = CountOdds(OddsGameOf(today, rules), BuiltInMasks(rules));
    EXPECT_EQ(table.DrawsWithNothing(), 0u);
    const std::uint64_t starPairs = Binomial(today.HighestStar, 2);
    // Ranks 1 to 3: five numbers and two, one or no star.
    EXPECT_EQ(table.DrawsWithBest[0] + table.DrawsWithBest[1] + table.DrawsWithBest[2],
              guarantee.SetsByBest[5] * starPairs);
    // The 36 grids are 36 distinct draws: each wins rank 1 at its own.
    EXPECT_EQ(table.DrawsWithRank[0], 36u);
}

// The grids a player may pick, counted the slow way for one draw: every grid
// of the game against the first draw, since every draw sees as many.
TEST(Odds, RandomGridsWinningARankEqualTheSlowCount)
{
    static constexpr std::array<TFound, 4> Ranks = {{{3, 1}, {3, 0}, {2, 1}, {1, 1}}};
    const TOddsGame game{9, 3, 4, 1, Ranks};
    const TRandomOdds odds = CountRandomOdds(game);
    const std::vector<unsigned> drawNumbers = {1, 2, 3}, drawStars = {1};
    std::vector<std::uint64_t> slow(Ranks.size(), 0);
    std::uint64_t grids = 0;
    for (const auto &numbers : AllSets(9, 3))
        for (const auto &stars : AllSets(4, 1)) {
            ++grids;
            const std::size_t rank =
                RankOf(Ranks, CountIn(numbers, drawNumbers), CountIn(stars, drawStars));
            if (rank != 0)
                ++slow[rank - 1];
        }
    EXPECT_EQ(odds.Grids, grids);
    EXPECT_EQ(odds.GridsWithRank, slow);
    EXPECT_EQ(odds.GridsWinning(), Sum(slow));
}

// Picks of three distinct grids of a tiny game, every one of them, against
// every draw: the draws at which none of a pick wins a rank, and those at
// which w of a pick win, equal what the chances of CountRandomOdds and
// ChanceOfMarked give, times the picks and the draws.
TEST(Odds, RandomPicksEqualEveryPickCounted)
{
    static constexpr std::array<TFound, 3> Ranks = {{{2, 1}, {2, 0}, {1, 1}}};
    const TOddsGame game{5, 2, 3, 1, Ranks};
    const TRandomOdds odds = CountRandomOdds(game);
    std::vector<TPlainGrid> all;
    for (const auto &numbers : AllSets(5, 2))
        for (const auto &stars : AllSets(3, 1))
            all.push_back({numbers, stars});
    ASSERT_EQ(all.size(), odds.Grids);
    constexpr std::size_t Picked = 3;
    std::vector<std::uint64_t> noneWithRank(Ranks.size(), 0), byWinners(Picked + 1, 0);
    std::uint64_t picks = 0, draws = 0;
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            for (std::size_t c = b + 1; c < all.size(); ++c) {
                ++picks;
                const TOddsTable table = SlowOdds(game, {all[a], all[b], all[c]});
                draws = table.Draws;
                for (std::size_t r = 0; r < Ranks.size(); ++r)
                    noneWithRank[r] += table.Draws - table.DrawsWithRank[r];
                for (std::size_t w = 0; w <= Picked; ++w)
                    byWinners[w] += table.DrawsByWinners[w];
            }
    ASSERT_EQ(picks, Binomial(odds.Grids, Picked));
    for (std::size_t r = 0; r < Ranks.size(); ++r) {
        SCOPED_TRACE(r);
        // Exact: C(grids - marked, picked) picks miss the marked at each draw.
        EXPECT_EQ(noneWithRank[r], Binomial(odds.Grids - odds.GridsWithRank[r], Picked) * draws);
        EXPECT_NEAR(
            static_cast<double>(ChanceOfMarked(odds.Grids, odds.GridsWithRank[r], Picked, 0)),
            static_cast<double>(noneWithRank[r]) / static_cast<double>(picks * draws), 1e-15);
    }
    const std::uint64_t winning = odds.GridsWinning();
    for (std::size_t w = 0; w <= Picked; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(byWinners[w],
                  Binomial(winning, w) * Binomial(odds.Grids - winning, Picked - w) * draws);
        EXPECT_NEAR(static_cast<double>(ChanceOfMarked(odds.Grids, winning, Picked, w)),
                    static_cast<double>(byWinners[w]) / static_cast<double>(picks * draws), 1e-15);
    }
}

TEST(Odds, ChanceOfMarkedHasNoChanceWhereNoPickFits)
{
    EXPECT_EQ(ChanceOfMarked(10, 3, 4, 4), 0.0L);  // more marked picked than marked
    EXPECT_EQ(ChanceOfMarked(10, 8, 4, 0), 0.0L);  // too few unmarked to pick
    EXPECT_EQ(ChanceOfMarked(10, 3, 11, 0), 0.0L); // more picked than grids
    EXPECT_NEAR(static_cast<double>(ChanceOfMarked(10, 10, 4, 4)), 1.0, 1e-18);
}

TEST(Odds, BinomialIsExactOrRefused)
{
    EXPECT_EQ(Binomial(50, 5), 2'118'760u);
    EXPECT_EQ(Binomial(12, 2), 66u);
    EXPECT_EQ(Binomial(5, 6), 0u);
    EXPECT_EQ(Binomial(62, 31), 465'428'353'255'261'088u);
    EXPECT_THROW(Binomial(70, 35), std::overflow_error);
}

TEST(Odds, RefusesGamesPastItsLimits)
{
    static constexpr std::array<TFound, 1> Ranks = {{{1, 1}}};
    EXPECT_THROW(CountOdds({64, 5, 12, 2, Ranks}, {}), std::invalid_argument);
    EXPECT_THROW(CountOdds({50, 5, 14, 2, Ranks}, {}), std::invalid_argument); // 91 star pairs
    EXPECT_THROW(CountOdds({4, 5, 12, 2, Ranks}, {}), std::invalid_argument);
    const std::vector<TOddsGrid> tooMany(65);
    EXPECT_THROW(CountOdds({20, 5, 5, 2, Ranks}, tooMany), std::invalid_argument);
}
