/*
 * Tests how one draw is scored against the built-in grids, how outcomes add up in a summary, and
 * how money sums guard against overflow. Outcome parses a draw text and scores it through the
 * support header's CheckHistoryDraw. The scored outcomes go to THistorySummary, whose draws with
 * star twelve are tallied apart from the usual ones. The money test runs AddExactly and
 * TMoney::Add at the edges of the 64-bit range and requires a refused sum to leave its target
 * untouched.
 */
#include "history/HistorySummary.h"
#include "GridsTestSupport.h"
#include "HistorySupport.h"

#include "history/Money.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using HistoryTest::CheckHistoryDraw;

namespace {

class HistorySummaryTest : public HistoryTest::WithBuiltInGrids {
  protected:
    // Parses the draw text and scores it against the fixture's Grids, at CheckHistoryDraw's
    // default period, the current one.
    TDrawOutcome Outcome(const std::string &draw) const
    {
        TCombination combination;
        ParseCombination(draw, combination);
        return CheckHistoryDraw(combination, Grids);
    }
};

// Wins by rank, only the ranks won.
std::map<unsigned, unsigned> Won(const TRankCounts &counts)
{
    // Index i of the counts is rank i + 1; zero entries are dropped, so a count of 3 at index 11
    // becomes {12, 3} and only the ranks won are compared.
    std::map<unsigned, unsigned> won;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] != 0)
            won[static_cast<unsigned>(i + 1)] = counts[i];
    return won;
}

TEST_F(HistorySummaryTest, EachDrawGivesItsBestRankAndItsWins)
{
    struct Case {
        std::string draw;
        unsigned bestRank;
        std::map<unsigned, unsigned> wins;
        bool starTwelve;
    };
    // The best rank is the lowest rank number won: the first draw wins ranks 1, 12 and 13, so its
    // best is 1; wins count grids, as the three rank-12 grids of that draw show.
    const std::vector<Case> cases = {
        // The window's five rows, and no grid with one number and both stars.
        {"01 03 25 38 47 01 02", 1, {{1, 1}, {12, 3}, {13, 1}}, false},
        {"49 48 46 45 44 09 10", 12, {{12, 1}}, false},
        // With star 12 the grid keeps only its other star.
        {"49 48 46 45 44 10 12", 12, {{12, 1}}, true},
        {"49 48 46 45 44 12 09", 13, {{13, 1}}, true},
        {"02 04 06 08 13 02 03", 11, {{11, 1}, {12, 1}, {13, 1}}, false},
    };
    for (const Case &c : cases) {
        const TDrawOutcome outcome = Outcome(c.draw);
        EXPECT_EQ(outcome.BestRank, c.bestRank) << c.draw;
        EXPECT_EQ(Won(outcome.WinsByRank), c.wins) << c.draw;
        EXPECT_EQ(outcome.StarTwelve, c.starTwelve) << c.draw;
    }
}

TEST_F(HistorySummaryTest, TalliesDrawsAndWinsWithStarTwelveApart)
{
    THistorySummary summary;
    for (const char *draw : {"01 03 25 38 47 01 02", "02 04 06 08 13 02 03", "49 48 46 45 44 10 12",
                             "49 48 46 45 44 09 10"})
        summary.Add(Outcome(draw));
    // A default outcome is tallied as a usual draw with no prize, so Usual gets 3 + 1 = 4 draws
    // and NoPrize 1.
    TDrawOutcome nothing;
    summary.Add(nothing);

    EXPECT_EQ(summary.Usual.Draws, 4u);
    EXPECT_EQ(summary.Usual.NoPrize, 1u);
    // DrawsByRank counts draws and WinsByRank counts grids: rank 12 is won in three usual draws,
    // but the first wins it on three grids, so 3 draws and 3 + 1 + 1 = 5 wins.
    EXPECT_EQ(Won(summary.Usual.DrawsByRank),
              (std::map<unsigned, unsigned>{{1, 1}, {11, 1}, {12, 3}, {13, 2}}));
    EXPECT_EQ(Won(summary.Usual.WinsByRank),
              (std::map<unsigned, unsigned>{{1, 1}, {11, 1}, {12, 5}, {13, 2}}));
    EXPECT_EQ(summary.StarTwelve.Draws, 1u);
    EXPECT_EQ(summary.StarTwelve.NoPrize, 0u);
    EXPECT_EQ(Won(summary.StarTwelve.DrawsByRank), (std::map<unsigned, unsigned>{{12, 1}}));
    EXPECT_EQ(Won(summary.StarTwelve.WinsByRank), (std::map<unsigned, unsigned>{{12, 1}}));
}

// Money is exact or refused: a sum past what 64 bits hold throws rather than
// wrapping round to a wrong figure.
TEST(HistoryMoney, SumsAreExactOrRefused)
{
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t sum, value;
        bool fits;
    };
    // Edge cases: Most - 1 + 1 just fits and Most + 1 does not, and Least + Most fits because
    // values of opposite sign cannot overflow.
    const std::vector<Case> cases = {
        {0, 0, true},          {Most - 1, 1, true}, {Most, 1, false},    {Most, Most, false},
        {Least + 1, -1, true}, {Least, -1, false},  {Least, Most, true}, {-5, 7, true},
    };
    for (const Case &c : cases) {
        std::int64_t sum = c.sum;
        if (c.fits) {
            EXPECT_NO_THROW(AddExactly(sum, c.value)) << c.sum << " + " << c.value;
            EXPECT_EQ(sum, c.sum + c.value);
        } else {
            EXPECT_THROW(AddExactly(sum, c.value), EAmountTooLarge) << c.sum << " + " << c.value;
            EXPECT_EQ(sum, c.sum) << "left as it was";
        }
    }
    TMoney money;
    // The second Add would push Winnings past Most and throws, and Winnings keeps Most - 50.
    money.Add(100, Most - 50);
    EXPECT_THROW(money.Add(100, 100), EAmountTooLarge);
    EXPECT_EQ(money.Winnings, Most - 50);
}

} // namespace
