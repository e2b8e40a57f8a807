/*
 * Checks PrizeRank against a table of ranks indexed by numbers and stars found, checks that counts
 * past a grid's size rank 0, and checks SharedValues on drawn combinations under the fixture's
 * rules, where each drawn value counts once and stars are matched only against stars.
 */
#include "core/PrizeRanks.h"
#include "CoreTestSupport.h"

#include <string>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;

namespace {

TEST(PrizeRanks, EachCountOfNumbersAndStarsHasItsRank)
{
    // Rows: numbers found 0 to 5; columns: stars found 0, 1, 2.
    const std::vector<std::vector<unsigned>> ranks = {
        {0, 0, 0}, {0, 0, 11}, {13, 12, 8}, {10, 9, 6}, {7, 5, 4}, {3, 2, 1},
    };
    // Row 0 wins nothing, row 1 wins only with both stars (rank 11), and the best rank, 1, is five
    // numbers with two stars.
    for (std::uint8_t numbers = 0; numbers < ranks.size(); ++numbers)
        for (std::uint8_t stars = 0; stars < 3; ++stars)
            EXPECT_EQ(PrizeRank({numbers, stars}), ranks[numbers][stars])
                << unsigned{numbers} << " + " << unsigned{stars};
}

TEST(PrizeRanks, CountsBeyondAGridWinNothing)
{
    EXPECT_EQ(PrizeRank({6, 2}), 0);
    EXPECT_EQ(PrizeRank({5, 3}), 0);
    EXPECT_EQ(PrizeRank({25, 4}), 0);
}

class SharedValuesTest : public CoreTest::WithEuroMillionsRules {};

TEST_F(SharedValuesTest, CountsEachDrawnValueOnce)
{
    const TCombination grid1 = Comb({1, 3, 25, 38, 47, 1, 2});
    const TCombination grid12 = Comb({9, 14, 15, 16, 44, 2, 4});
    struct Case {
        TCombination draw;
        TCombination grid;
        TFound shared;
    };
    // The fourth and fifth draws repeat 14 and a star, but grid12 holds 14 once and star 2 once,
    // so each value counts once and both give {1, 1}.
    const std::vector<Case> cases = {
        {grid1, grid1, {5, 2}},
        {Comb({47, 38, 25, 3, 1, 2, 1}), grid1, {5, 2}},
        {Comb({1, 21, 32, 38, 50, 1, 3}), grid1, {2, 1}},
        {Comb({14, 14, 14, 14, 14, 1, 2}), grid12, {1, 1}},
        {Comb({14, 14, 14, 14, 14, 2, 2}), grid12, {1, 1}},
        {Comb({1, 2, 3, 4, 5, 25, 38}), grid1, {2, 0}}, // a star is no main number
        {Comb({2, 4, 6, 8, 10, 3, 5}), grid1, {0, 0}},
    };
    for (const Case &c : cases) {
        const TFound shared = SharedValues(c.draw, c.grid);
        EXPECT_EQ(shared.NumbersFound, c.shared.NumbersFound) << CombinationText(c.draw);
        EXPECT_EQ(shared.StarsFound, c.shared.StarsFound) << CombinationText(c.draw);
    }
}

} // namespace
