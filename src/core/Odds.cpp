#include "core/Odds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace SoftwareUtils {

namespace {

constexpr unsigned MostValue = 63;
constexpr std::size_t MostGrids = 64;
// The sets of stars a draw can hold, one lane each; 80 holds today's 66 and
// lets every loop over them run on whole vector registers.
constexpr std::size_t StarLanes = 80;

std::uint64_t ValuesUpTo(unsigned highest)
{
    return highest == 0 ? 0 : (~std::uint64_t{0} >> (63 - highest)) & ~std::uint64_t{1};
}

unsigned Shared(std::uint64_t a, std::uint64_t b)
{
    return static_cast<unsigned>(std::popcount(a & b));
}

// Every set of `size` values among 1 to `highest`, as masks.
void AddSubsets(unsigned first, unsigned highest, unsigned size, std::uint64_t prefix,
                std::vector<std::uint64_t> &sets)
{
    if (size == 0) {
        sets.push_back(prefix);
        return;
    }
    for (unsigned v = first; v + size - 1 <= highest; ++v)
        AddSubsets(v + 1, highest, size - 1, prefix | std::uint64_t{1} << v, sets);
}

void Require(bool condition, const char *what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

void CheckGame(const TOddsGame &game)
{
    Require(game.HighestNumber <= MostValue && game.HighestStar <= MostValue,
            "at most 63 numbers and stars");
    Require(game.DrawnNumbers <= game.HighestNumber && game.DrawnStars <= game.HighestStar,
            "more values drawn than the game has");
    Require(game.Ranks.size() <= MostPrizeRanks, "at most 13 ranks");
    Require(Binomial(game.HighestStar, game.DrawnStars) <= StarLanes, "at most 80 sets of stars");
}

// The place of (numbers, stars) among the ranks, or the count of ranks.
std::size_t RankIndex(const TOddsGame &game, unsigned numbers, unsigned stars)
{
    const TFound found{static_cast<std::uint8_t>(numbers), static_cast<std::uint8_t>(stars)};
    return static_cast<std::size_t>(std::find(game.Ranks.begin(), game.Ranks.end(), found) -
                                    game.Ranks.begin());
}

// What one grid sharing a given count of numbers adds at each set of stars:
// the bit of the rank it wins there, and one winner. A grid that wins at a
// few sets of stars only (one number and both stars) lists them, so that
// the many grids sharing one number cost a lane or two each.
struct TContribution {
    std::array<std::uint16_t, StarLanes> RankBits{};
    std::array<std::uint8_t, StarLanes> Winners{};
    std::vector<std::uint8_t> Lanes; // where it wins, when few; else empty
    bool WinsSomewhere = false;
};

constexpr std::size_t MostListedLanes = 8;

constexpr std::size_t TallyCopies = 4;
static_assert(StarLanes % TallyCopies == 0);
// Each set of numbers adds StarLanes / TallyCopies to a lane copy's tallies
// at the most.
constexpr std::uint64_t FlushEvery = std::numeric_limits<std::uint32_t>::max() / StarLanes;

// Walks every set of drawn numbers, the count each grid shares built up one
// number at a time; at each set, adds the contributions of the grids for all
// sets of stars at once, then tallies them by the ranks won and by the
// winners.
class TOddsCounter {
  public:
    TOddsCounter(const TOddsGame &game, std::span<const TOddsGrid> grids)
        : FGame(game), FGridCount(grids.size()), FSharedLevels(game.DrawnNumbers + 1u)
    {
        std::vector<std::uint64_t> starSets;
        AddSubsets(1, game.HighestStar, game.DrawnStars, 0, starSets);
        FStarSets = starSets.size();
        FContributions.resize(FGridCount * FSharedLevels);
        for (std::size_t g = 0; g < FGridCount; ++g) {
            for (unsigned n = 0; n < FSharedLevels; ++n) {
                TContribution &contribution = FContributions[g * FSharedLevels + n];
                for (std::size_t q = 0; q < FStarSets; ++q) {
                    const std::size_t rank =
                        RankIndex(game, n, Shared(grids[g].Stars, starSets[q]));
                    if (rank == game.Ranks.size())
                        continue;
                    contribution.RankBits[q] = static_cast<std::uint16_t>(1u << rank);
                    contribution.Winners[q] = 1;
                    contribution.WinsSomewhere = true;
                    contribution.Lanes.push_back(static_cast<std::uint8_t>(q));
                }
                if (contribution.Lanes.size() > MostListedLanes)
                    contribution.Lanes.clear();
            }
            const std::uint64_t numbers = grids[g].Numbers & ValuesUpTo(game.HighestNumber);
            for (unsigned v = 1; v <= game.HighestNumber; ++v)
                if (numbers >> v & 1)
                    FGridsWithNumber[v].push_back(static_cast<std::uint8_t>(g));
        }
        FByRanks.assign(std::size_t{1} << game.Ranks.size(), 0);
        FByWinners.assign(FGridCount + 1, 0);
        for (const TContribution &contribution : FContributions)
            FWinsSomewhere.push_back(contribution.WinsSomewhere);
        FLaneByRanks.assign(TallyCopies * FByRanks.size(), 0);
        FLaneByWinners.assign(TallyCopies * FByWinners.size(), 0);
    }

    TOddsTable Count()
    {
        std::array<std::uint8_t, MostGrids> shared{};
        Walk(1, FGame.DrawnNumbers, shared);
        Flush();
        // The lanes past the game's sets of stars tallied nothing won.
        const std::uint64_t padding =
            (StarLanes - FStarSets) * Binomial(FGame.HighestNumber, FGame.DrawnNumbers);
        FByRanks[0] -= padding;
        FByWinners[0] -= padding;
        TOddsTable table;
        const std::size_t ranks = FGame.Ranks.size();
        table.DrawsWithRank.assign(ranks, 0);
        table.DrawsWithBest.assign(ranks, 0);
        for (std::size_t pattern = 1; pattern < FByRanks.size(); ++pattern) {
            const std::uint64_t draws = FByRanks[pattern];
            table.DrawsWithBest[static_cast<std::size_t>(std::countr_zero(pattern))] += draws;
            for (std::size_t r = 0; r < ranks; ++r)
                if (pattern >> r & 1)
                    table.DrawsWithRank[r] += draws;
        }
        table.DrawsByWinners = FByWinners;
        for (std::uint64_t draws : FByWinners)
            table.Draws += draws;
        return table;
    }

  private:
    void Walk(unsigned first, unsigned still, const std::array<std::uint8_t, MostGrids> &shared)
    {
        if (still == 0)
            return Tally(shared);
        for (unsigned v = first; v + still - 1 <= FGame.HighestNumber; ++v) {
            std::array<std::uint8_t, MostGrids> next = shared;
            for (const std::uint8_t g : FGridsWithNumber[v])
                ++next[g];
            Walk(v + 1, still - 1, next);
        }
    }

    void Tally(const std::array<std::uint8_t, MostGrids> &shared)
    {
        std::array<std::uint16_t, StarLanes> rankBits{};
        std::array<std::uint8_t, StarLanes> winners{};
        for (std::size_t g = 0; g < FGridCount; ++g) {
            const std::size_t at = g * FSharedLevels + shared[g];
            if (!FWinsSomewhere[at])
                continue;
            const TContribution &contribution = FContributions[at];
            if (!contribution.Lanes.empty()) {
                for (const std::uint8_t q : contribution.Lanes) {
                    rankBits[q] |= contribution.RankBits[q];
                    ++winners[q];
                }
                continue;
            }
            for (std::size_t q = 0; q < StarLanes; ++q)
                rankBits[q] |= contribution.RankBits[q];
            for (std::size_t q = 0; q < StarLanes; ++q)
                winners[q] = static_cast<std::uint8_t>(winners[q] + contribution.Winners[q]);
        }
        // Neighbouring sets of stars mostly win alike: each of four copies of
        // the tallies takes one lane in four, so that a count never waits for
        // the one before it.
        std::uint32_t *const byRanks = FLaneByRanks.data();
        std::uint32_t *const byWinners = FLaneByWinners.data();
        const std::size_t ranksCopy = FByRanks.size(), winnersCopy = FByWinners.size();
        for (std::size_t q = 0; q < StarLanes; q += TallyCopies)
            for (std::size_t c = 0; c < TallyCopies; ++c) {
                ++byRanks[c * ranksCopy + rankBits[q + c]];
                ++byWinners[c * winnersCopy + winners[q + c]];
            }
        if (++FSetsInLanes == FlushEvery)
            Flush();
    }

    // Adds the lanes' tallies to the totals, before their counts overflow.
    void Flush()
    {
        for (std::size_t c = 0; c < TallyCopies; ++c) {
            for (std::size_t p = 0; p < FByRanks.size(); ++p)
                FByRanks[p] += std::exchange(FLaneByRanks[c * FByRanks.size() + p], 0);
            for (std::size_t w = 0; w < FByWinners.size(); ++w)
                FByWinners[w] += std::exchange(FLaneByWinners[c * FByWinners.size() + w], 0);
        }
        FSetsInLanes = 0;
    }

    const TOddsGame &FGame;
    std::size_t FGridCount;
    unsigned FSharedLevels;
    std::size_t FStarSets = 0;
    std::vector<TContribution> FContributions; // [grid * FSharedLevels + numbers shared]
    std::vector<char> FWinsSomewhere;          // the same index, packed
    std::array<std::vector<std::uint8_t>, MostValue + 1> FGridsWithNumber;
    std::vector<std::uint64_t> FByRanks;   // [bit r - 1 for each rank r won]
    std::vector<std::uint64_t> FByWinners; // [winning grids]
    // The same, per lane copy, for the sets walked since the last Flush.
    std::vector<std::uint32_t> FLaneByRanks, FLaneByWinners;
    std::uint64_t FSetsInLanes = 0;
};

// The draws at which a grid holding `numbers` of the game's numbers and
// `stars` of its stars shares exactly n numbers and s stars.
std::uint64_t DrawsSharing(const TOddsGame &game, unsigned numbers, unsigned stars, unsigned n,
                           unsigned s)
{
    if (n > game.DrawnNumbers || s > game.DrawnStars)
        return 0;
    return Binomial(numbers, n) * Binomial(game.HighestNumber - numbers, game.DrawnNumbers - n) *
           Binomial(stars, s) * Binomial(game.HighestStar - stars, game.DrawnStars - s);
}

// [i * (drawn + 1) + j]: the draws of `drawn` values among 1 to `highest`
// sharing i values with a set of `a` and j with a set of `b`, the two sets
// sharing `both`: so many from their common values, the rest from each
// one's own values and from neither.
std::vector<std::uint64_t> JointSharing(unsigned highest, unsigned drawn, unsigned a, unsigned b,
                                        unsigned both)
{
    const unsigned levels = drawn + 1;
    std::vector<std::uint64_t> draws(levels * levels, 0);
    const unsigned neither = highest - (a + b - both);
    for (unsigned common = 0; common <= std::min(both, drawn); ++common)
        for (unsigned onlyA = 0; common + onlyA <= drawn && onlyA <= a - both; ++onlyA)
            for (unsigned onlyB = 0; common + onlyA + onlyB <= drawn && onlyB <= b - both;
                 ++onlyB) {
                const unsigned rest = drawn - common - onlyA - onlyB;
                draws[(common + onlyA) * levels + common + onlyB] +=
                    Binomial(both, common) * Binomial(a - both, onlyA) * Binomial(b - both, onlyB) *
                    Binomial(neither, rest);
            }
    return draws;
}

// WinProducts, pair of grids by pair of grids: the draws at which one wins
// rank r and the other rank s depend only on how many values each holds and
// how many they share, numbers and stars apart.
std::vector<std::uint64_t> CountWinProducts(const TOddsGame &game, std::span<const TOddsGrid> grids)
{
    const std::size_t ranks = game.Ranks.size();
    std::vector<std::uint64_t> products(ranks * ranks, 0);
    const std::uint64_t numbersIn = ValuesUpTo(game.HighestNumber);
    const std::uint64_t starsIn = ValuesUpTo(game.HighestStar);
    const unsigned numberLevels = game.DrawnNumbers + 1u, starLevels = game.DrawnStars + 1u;
    for (const TOddsGrid &one : grids)
        for (const TOddsGrid &other : grids) {
            const std::vector<std::uint64_t> numbers = JointSharing(
                game.HighestNumber, game.DrawnNumbers, Shared(one.Numbers, numbersIn),
                Shared(other.Numbers, numbersIn), Shared(one.Numbers & other.Numbers, numbersIn));
            const std::vector<std::uint64_t> stars = JointSharing(
                game.HighestStar, game.DrawnStars, Shared(one.Stars, starsIn),
                Shared(other.Stars, starsIn), Shared(one.Stars & other.Stars, starsIn));
            for (unsigned n1 = 0; n1 < numberLevels; ++n1)
                for (unsigned n2 = 0; n2 < numberLevels; ++n2) {
                    const std::uint64_t numberDraws = numbers[n1 * numberLevels + n2];
                    if (numberDraws == 0)
                        continue;
                    for (unsigned s1 = 0; s1 < starLevels; ++s1) {
                        const std::size_t r = RankIndex(game, n1, s1);
                        if (r == ranks)
                            continue;
                        for (unsigned s2 = 0; s2 < starLevels; ++s2) {
                            const std::size_t s = RankIndex(game, n2, s2);
                            if (s != ranks)
                                products[r * ranks + s] +=
                                    numberDraws * stars[s1 * starLevels + s2];
                        }
                    }
                }
        }
    return products;
}

} // namespace

TOddsGame OddsGameOf(const TGamePeriod &period, const TGameRules &rules)
{
    TOddsGame game;
    game.HighestNumber = rules.HighestNumber;
    game.DrawnNumbers = static_cast<std::uint8_t>(rules.LastNumberPos + 1u - rules.FirstNumberPos);
    game.HighestStar = period.HighestStar;
    game.DrawnStars = static_cast<std::uint8_t>(rules.LastStarPos + 1u - rules.FirstStarPos);
    game.Ranks = period.Ranks;
    return game;
}

TOddsGrid OddsGridOf(const TCombination &grid, const TGameRules &rules)
{
    const auto values = [&grid](unsigned first, unsigned last) {
        std::uint64_t mask = 0;
        for (unsigned i = first; i <= last && i < grid.size(); ++i)
            if (grid[i] != 0 && grid[i] <= MostValue)
                mask |= std::uint64_t{1} << grid[i];
        return mask;
    };
    return {values(rules.FirstNumberPos, rules.LastNumberPos),
            values(rules.FirstStarPos, rules.LastStarPos)};
}

TOddsTable CountOdds(const TOddsGame &game, std::span<const TOddsGrid> grids)
{
    CheckGame(game);
    Require(grids.size() <= MostGrids, "at most 64 grids");
    TOddsTable table = TOddsCounter(game, grids).Count();
    table.WinsByRank.assign(game.Ranks.size(), 0);
    for (const TOddsGrid &grid : grids) {
        const unsigned numbers = Shared(grid.Numbers, ValuesUpTo(game.HighestNumber));
        const unsigned stars = Shared(grid.Stars, ValuesUpTo(game.HighestStar));
        for (std::size_t r = 0; r < game.Ranks.size(); ++r)
            table.WinsByRank[r] += DrawsSharing(game, numbers, stars, game.Ranks[r].NumbersFound,
                                                game.Ranks[r].StarsFound);
    }
    table.WinProducts = CountWinProducts(game, grids);
    return table;
}

TDrawSpread SpreadAtDraw(const TOddsTable &table, std::span<const long double> payouts)
{
    const std::size_t ranks = std::min(payouts.size(), table.WinsByRank.size());
    const auto draws = static_cast<long double>(table.Draws);
    TDrawSpread spread;
    if (table.Draws == 0)
        return spread;
    long double square = 0;
    for (std::size_t r = 0; r < ranks; ++r) {
        spread.Mean += payouts[r] * static_cast<long double>(table.WinsByRank[r]) / draws;
        for (std::size_t s = 0; s < ranks; ++s)
            square += payouts[r] * payouts[s] *
                      static_cast<long double>(table.WinProduct(r + 1, s + 1)) / draws;
    }
    spread.Variance = std::max(0.0L, square - spread.Mean * spread.Mean);
    return spread;
}

std::uint64_t TRandomOdds::GridsWinning() const
{
    return GridsWithRankOrBetter(GridsWithRank.size());
}

std::uint64_t TRandomOdds::GridsWithRankOrBetter(std::size_t rank) const
{
    std::uint64_t grids = 0;
    for (std::size_t r = 0; r < rank && r < GridsWithRank.size(); ++r)
        grids += GridsWithRank[r];
    return grids;
}

TRandomOdds CountRandomOdds(const TOddsGame &game)
{
    CheckGame(game);
    TRandomOdds odds;
    odds.Grids = Binomial(game.HighestNumber, game.DrawnNumbers) *
                 Binomial(game.HighestStar, game.DrawnStars);
    // The grids winning a rank at a draw are those sharing its numbers and
    // stars with that draw: as many as the draws sharing them with a grid.
    for (const TFound &rank : game.Ranks)
        odds.GridsWithRank.push_back(DrawsSharing(game, game.DrawnNumbers, game.DrawnStars,
                                                  rank.NumbersFound, rank.StarsFound));
    return odds;
}

long double ChanceOfMarked(std::uint64_t grids, std::uint64_t marked, std::uint64_t picked,
                           std::uint64_t k)
{
    if (marked > grids || picked > grids || k > picked || k > marked || picked - k > grids - marked)
        return 0;
    // C(picked, k), then the picks one by one: the first k marked, the others
    // not, each among the grids still left.
    long double chance = 1;
    for (std::uint64_t i = 1; i <= k; ++i)
        chance = chance * static_cast<long double>(picked - k + i) / static_cast<long double>(i);
    for (std::uint64_t i = 0; i < picked; ++i) {
        const std::uint64_t favourable = i < k ? marked - i : grids - marked - (i - k);
        chance *= static_cast<long double>(favourable) / static_cast<long double>(grids - i);
    }
    return chance;
}

std::uint64_t Binomial(std::uint64_t n, std::uint64_t k)
{
    if (k > n)
        return 0;
    k = std::min(k, n - k);
    std::uint64_t result = 1;
    for (std::uint64_t i = 1; i <= k; ++i) {
        // result * (n - k + i) / i stays whole: it is C(n - k + i, i).
        const std::uint64_t factor = n - k + i;
        const std::uint64_t gcd = std::gcd(result, i);
        const std::uint64_t reduced = i / gcd;
        const std::uint64_t part = result / gcd;
        if (part > std::numeric_limits<std::uint64_t>::max() / (factor / reduced))
            throw std::overflow_error("binomial past 64 bits");
        result = part * (factor / reduced);
    }
    return result;
}

} // namespace SoftwareUtils
