/*
 * Tests the guarantee table. For every set of main numbers, the table finds the most values that
 * set shares with any grid, and tallies the sets by that best. A brute-force comparer, which
 * builds a draw and runs CompareCombinations against each grid, is the reference. Bit masks are
 * the fast form that BestShared and ComputeGuarantee work on. The fixture gives each test the base
 * rules. One test narrows them to a small game, and the built-in fixture computes the table for
 * the built-in grids before each of its tests.
 */
#include "core/Guarantee.h"
#include "CoreTestSupport.h"
#include "core/BuiltInCombinations.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <random>
#include <set>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;

namespace {

// Each step keeps the result whole, because after step i it equals C(n-k+i, i). For n=50 and k=5
// the steps give 46, 1081, 17296, 230300 and 2118760.
std::uint64_t Binomial(unsigned n, unsigned k)
{
    std::uint64_t result = 1;
    for (unsigned i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

std::vector<TNumberMask> MasksOf(const std::vector<TCombination> &grids)
{
    std::vector<TNumberMask> masks;
    for (const TCombination &grid : grids)
        masks.push_back(MainNumberMask(grid));
    return masks;
}

// The slow way: compare a draw of these main numbers and no stars with each
// grid, as a check run does.
unsigned SlowBest(const std::vector<unsigned> &numbers, const std::vector<TCombination> &grids)
{
    // Zeroing leaves the star positions at 0 and position 0 unused. Only the main-number count is
    // read, so the stars do not matter.
    TCombination draw{};
    std::copy(numbers.begin(), numbers.end(), draw.begin() + 1);
    unsigned best = 0;
    for (const TCombination &grid : grids)
        best = std::max<unsigned>(best, CompareCombinations(draw, grid).NumbersFound);
    return best;
}

class Guarantee : public CoreTest::WithEuroMillionsRules {};

// Bit n is set for each main value n in range. In the second case the repeated 50 sets one bit, 0,
// 51 and 200 set none, and the star positions are ignored.
TEST_F(Guarantee, MaskHoldsTheMainNumbersInRange)
{
    const std::vector<std::pair<TCombination, TNumberMask>> cases = {
        {Comb({1, 3, 25, 38, 47, 1, 2}),
         (1ull << 1) | (1ull << 3) | (1ull << 25) | (1ull << 38) | (1ull << 47)},
        {Comb({50, 50, 0, 51, 200, 9, 9}), 1ull << 50},
        {Comb({}), 0},
    };
    for (const auto &[combination, mask] : cases)
        EXPECT_EQ(MainNumberMask(combination), mask) << CombinationText(combination);
}

// The best is the largest count of common bits. For example, 0b1111'1111 against 0b1111'0000 gives
// 4. A draw sharing no bit, or an empty grid list, gives 0.
TEST_F(Guarantee, BestSharedIsTheLargestOverlap)
{
    const std::vector<TNumberMask> grids = {0b1111'0000, 0b0000'0111, 0b1000'0001};
    const std::vector<std::pair<TNumberMask, unsigned>> cases = {
        {0, 0}, {0b1000'0000, 1}, {0b0000'0011, 2}, {0b1111'1111, 4}, {1ull << 40, 0}};
    for (const auto &[draw, best] : cases)
        EXPECT_EQ(BestShared(draw, grids), best) << draw;
    EXPECT_EQ(BestShared(0b1111, {}), 0u);
}

TEST_F(Guarantee, SmallGameMatchesACountOverEverySet)
{
    // These lines change the fixture's rules, so the table covers every 3-number set of 1 to 9.
    GameRules.LastNumberPos = 3; // three numbers from 1 to 9
    GameRules.HighestNumber = 9;
    const std::vector<TCombination> grids = {Comb({1, 2, 3}), Comb({3, 5, 7}), Comb({8, 9, 10})};

    // There is one slot for each best from 0 to 3, and all 84 sets (C(9,3)) are counted by the
    // slow comparer.
    std::vector<std::uint64_t> expected(4, 0);
    for (unsigned a = 1; a <= 9; ++a)
        for (unsigned b = a + 1; b <= 9; ++b)
            for (unsigned c = b + 1; c <= 9; ++c)
                ++expected[SlowBest({a, b, c}, grids)];

    EXPECT_EQ(ComputeGuarantee(grids).SetsByBest, expected);
}

class BuiltInGuarantee : public Guarantee {
  protected:
    void SetUp() override
    {
        // The base set-up runs first, so the rules are in place before the built-in grids are read
        // and the table computed.
        Guarantee::SetUp();
        FGrids = BuiltInGrids();
        FTable = ComputeGuarantee(FGrids);
    }

    std::vector<TCombination> FGrids;
    TGuaranteeTable FTable;
};

TEST_F(BuiltInGuarantee, EverySetOfFiveSharesTwoNumbersWithAGrid)
{
    // There are six slots, for a best of 0 to 5 numbers shared.
    ASSERT_EQ(FTable.SetsByBest.size(), 6u);
    EXPECT_EQ(FTable.Sets(), Binomial(50, 5));
    // The worst set still shares 2 numbers with some grid, so slots 0 and 1 hold no sets.
    EXPECT_EQ(FTable.LeastBest(), 2u);
}

// The sets sharing 5 are the grids themselves; those sharing 4 or more are
// a grid with at most one number swapped for another.
TEST_F(BuiltInGuarantee, TopOfTheTableMatchesTheGridsNeighbours)
{
    std::set<TNumberMask> whole;
    std::set<TNumberMask> oneSwapped;
    for (TNumberMask grid : MasksOf(FGrids)) {
        whole.insert(grid);
        // Each grid has 5 numbers out and 45 in, giving 225 neighbours before duplicates are
        // merged.
        for (unsigned out = 1; out <= 50; ++out)
            for (unsigned in = 1; in <= 50; ++in)
                if ((grid >> out & 1) && !(grid >> in & 1))
                    oneSwapped.insert((grid & ~(1ull << out)) | 1ull << in);
    }
    // A neighbour of one grid may be another grid, which shares 5 rather than 4, so the grids
    // themselves are taken out.
    for (TNumberMask grid : whole)
        oneSwapped.erase(grid);
    EXPECT_EQ(FTable.SetsByBest[5], whole.size());
    EXPECT_EQ(FTable.SetsByBest[4], oneSwapped.size());
}

// A few thousand random sets, compared grid by grid the slow way: each keeps
// the promise, and the share of sets at each best agrees with the table.
TEST_F(BuiltInGuarantee, RandomSetsAgreeWithTheTable)
{
    constexpr unsigned Samples = 4000;
    // The fixed seed makes each run draw the same sets.
    std::mt19937 random(20240607);
    std::vector<unsigned> all(50);
    std::iota(all.begin(), all.end(), 1u);
    const std::vector<TNumberMask> masks = MasksOf(FGrids);

    std::vector<unsigned> sampledByBest(6, 0);
    for (unsigned s = 0; s < Samples; ++s) {
        std::vector<unsigned> set;
        // std::sample picks 5 distinct values of 1 to 50, without replacement and kept in order.
        std::sample(all.begin(), all.end(), std::back_inserter(set), 5, random);
        const unsigned best = SlowBest(set, FGrids);
        TNumberMask mask = 0;
        for (unsigned n : set)
            mask |= 1ull << n;
        ASSERT_EQ(BestShared(mask, masks), best);
        ASSERT_GE(best, FTable.LeastBest());
        ++sampledByBest[best];
    }
    for (unsigned best = 0; best < 6; ++best) {
        const double share =
            static_cast<double>(FTable.SetsByBest[best]) / static_cast<double>(FTable.Sets());
        const double expected = share * Samples;
        // This allows five binomial standard deviations, plus 1 so that a best held by no set
        // still allows slack. With a share of 0.5 the spread is 5·√1000 + 1, about 159.
        const double spread = 5 * std::sqrt(Samples * share * (1 - share)) + 1;
        EXPECT_NEAR(sampledByBest[best], expected, spread) << "best " << best;
    }
}

} // namespace
