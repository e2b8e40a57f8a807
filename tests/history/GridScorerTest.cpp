#include "history/GridScorer.h"
#include "GridsTestSupport.h"
#include "core/PrizeRanks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

class GridScorer : public HistoryTest::WithBuiltInGrids {};

// The grids that won each rank, as grid numbers, only the ranks won.
std::map<unsigned, std::vector<unsigned>> Winners(const TDrawOutcome &outcome)
{
    std::map<unsigned, std::vector<unsigned>> winners;
    for (std::size_t r = 0; r < outcome.GridsByRank.size(); ++r)
        for (unsigned g = 0; g < 64; ++g)
            if (outcome.GridsByRank[r] >> g & 1u)
                winners[static_cast<unsigned>(r + 1)].push_back(g + 1);
    return winners;
}

// Each draw under the rules of its date: which grids won which rank of the
// period, and under which of today's ranks they are tallied.
TEST_F(GridScorer, NamesTheWinningGridsOfEachRankOfTheDrawsPeriod)
{
    struct Case {
        std::string name;
        std::string draw;
        sys_days date;
        std::map<unsigned, std::vector<unsigned>> winners; // the period's ranks
        std::map<unsigned, unsigned> todaysWins;
    };
    const std::vector<Case> cases = {
        {"the window's worked example, today",
         "01 03 25 38 47 01 02",
         sys_days(2026y / May / 19),
         {{1, {1}}, {12, {2, 3, 18}}, {13, {34}}},
         {{1, 1}, {12, 3}, {13, 1}}},
        // Until 9 May 2011: 12 ranks, 4 + 0 is rank 6 and 2 + 0 wins nothing.
        {"4 + 0 in 2010", "01 03 25 38 49 05 09", sys_days(2010y / May / 7), {{6, {1}}}, {{7, 1}}},
        {"4 + 0 in 2011, with 2 + 0",
         "01 03 25 38 49 05 09",
         sys_days(2011y / May / 10),
         {{7, {1}}, {13, {2, 3}}},
         {{7, 1}, {13, 2}}},
        // A repeated number counts once, for every grid.
        {"a repeated number", "01 01 01 01 01 06 08", sys_days(2026y / May / 19), {}, {}},
    };
    const TGridScorer scorer(Grids);
    for (const Case &c : cases) {
        TCombination draw;
        ParseCombination(c.draw, draw);
        const TDrawOutcome outcome = scorer.Check(draw, GamePeriodOn(c.date));
        EXPECT_EQ(Winners(outcome), c.winners) << c.name;
        std::map<unsigned, unsigned> todays;
        for (std::size_t r = 0; r < outcome.WinsByTodaysRank.size(); ++r)
            if (outcome.WinsByTodaysRank[r] != 0)
                todays[static_cast<unsigned>(r + 1)] = outcome.WinsByTodaysRank[r];
        EXPECT_EQ(todays, c.todaysWins) << c.name;
        for (std::size_t r = 0; r < outcome.WinsByRank.size(); ++r)
            EXPECT_EQ(outcome.WinsByRank[r],
                      static_cast<unsigned>(std::popcount(outcome.GridsByRank[r])))
                << c.name << ", rank " << r + 1;
        EXPECT_EQ(outcome.BestRank, c.winners.empty() ? 0u : c.winners.begin()->first) << c.name;
    }
}

// Against each grid counted alone (SharedValues, PrizeRankIn), on draws of
// every period: random ones, with repeated values and values no grid holds,
// and each grid itself, which wins rank 1 at least.
TEST_F(GridScorer, AgreesWithEachGridCountedAlone)
{
    const TGridScorer scorer(Grids);
    std::mt19937 random(36);
    std::vector<TCombination> draws;
    for (int i = 0; i < 20000; ++i) {
        TCombination draw{};
        // Mostly 1 to 50 and 1 to 12; now and then 0 or past 50.
        for (unsigned p = GameRules.FirstNumberPos; p <= GameRules.LastNumberPos; ++p)
            draw[p] =
                static_cast<std::uint8_t>(random() % 16 == 0 ? random() % 64 : 1 + random() % 50);
        for (unsigned p = GameRules.FirstStarPos; p <= GameRules.LastStarPos; ++p)
            draw[p] =
                static_cast<std::uint8_t>(random() % 16 == 0 ? random() % 64 : 1 + random() % 12);
        draws.push_back(draw);
    }
    draws.insert(draws.end(), Grids.begin(), Grids.end());
    for (const TGamePeriod &period : GamePeriods()) {
        for (const TCombination &draw : draws) {
            TDrawOutcome expected;
            for (std::size_t g = 0; g < Grids.size(); ++g) {
                const TFound found = SharedValues(draw, Grids[g]);
                const std::uint8_t rank = PrizeRankIn(period, found);
                if (rank == 0)
                    continue;
                expected.GridsByRank[rank - 1u] |= std::uint64_t{1} << g;
                ++expected.WinsByRank[rank - 1u];
                ++expected.WinsByTodaysRank[PrizeRank(found) - 1u];
                if (expected.BestRank == 0 || rank < expected.BestRank)
                    expected.BestRank = rank;
            }
            const TDrawOutcome outcome = scorer.Check(draw, period);
            const std::string shown = CombinationText(draw);
            ASSERT_EQ(outcome.BestRank, expected.BestRank) << shown;
            ASSERT_EQ(outcome.GridsByRank, expected.GridsByRank) << shown;
            ASSERT_EQ(outcome.WinsByRank, expected.WinsByRank) << shown;
            ASSERT_EQ(outcome.WinsByTodaysRank, expected.WinsByTodaysRank) << shown;
            ASSERT_EQ(outcome.StarTwelve, HasStarTwelve(draw)) << shown;
        }
    }
}

// Draws of each period scored under the rules of their period, whatever the
// core's GameRules hold: the outcome the window's rules give, the best rank
// and star 12 as the period has them.
TEST_F(GridScorer, ScoresUnderThePeriodsRulesWhateverTheCoreHolds)
{
    struct Case {
        std::string name;
        std::string draw;
        sys_days date;
        unsigned bestRank;
        bool starTwelve;
    };
    const std::vector<Case> cases = {
        // Stars 1 to 9: grid 17 finds 36 41 and star 9, rank 12 of 12.
        {"2004, stars 1 to 9", "16 29 32 36 41 07 09", sys_days(2004y / February / 13), 12, false},
        {"2010, stars 1 to 9", "01 03 25 38 49 05 09", sys_days(2010y / May / 7), 6, false},
        // Stars 1 to 11: grid 10 finds 2 + 2, rank 8.
        {"2011, stars 1 to 11", "01 21 32 40 44 01 11", sys_days(2011y / May / 13), 8, false},
        {"2016, stars 1 to 11", "42 14 39 16 49 09 03", sys_days(2016y / September / 23), 10,
         false},
        // Stars 1 to 12.
        {"2016, stars 1 to 12", "49 48 46 45 44 10 12", sys_days(2016y / September / 27), 12, true},
        {"2026, rank 1", "01 03 25 38 47 01 02", sys_days(2026y / May / 19), 1, false},
    };
    const auto outcomes = [&] {
        const TGridScorer scorer(Grids);
        std::vector<TDrawOutcome> all;
        for (const Case &c : cases) {
            TCombination draw;
            ParseCombination(c.draw, draw);
            all.push_back(scorer.Check(draw, GamePeriodOn(c.date)));
        }
        return all;
    };
    const std::vector<TDrawOutcome> expected = outcomes();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(expected[i].BestRank, cases[i].bestRank) << cases[i].name;
        EXPECT_EQ(expected[i].StarTwelve, cases[i].starTwelve) << cases[i].name;
    }
    for (const HistoryTest::TOtherRules &other : HistoryTest::OtherGameRules) {
        const HistoryTest::TRulesHeld held(other.Rules);
        const std::vector<TDrawOutcome> got = outcomes();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string name = cases[i].name + ", " + other.Name;
            EXPECT_EQ(got[i].BestRank, expected[i].BestRank) << name;
            EXPECT_EQ(got[i].GridsByRank, expected[i].GridsByRank) << name;
            EXPECT_EQ(got[i].WinsByRank, expected[i].WinsByRank) << name;
            EXPECT_EQ(got[i].WinsByTodaysRank, expected[i].WinsByTodaysRank) << name;
            EXPECT_EQ(got[i].StarTwelve, expected[i].StarTwelve) << name;
        }
    }
}

} // namespace
