/*
 * Checks the expectation figures in two ways. First it reads the test archive through
 * THistoryEngine, with three sinks collecting rank payout totals, counted draws and each scored
 * draw as it came. It then compares PeriodLuck for today's period against sums worked out by hand
 * from the kept records. Second, it checks how TotalLuck adds hand-made periods together and when
 * a missing value leaves the total unknown.
 */
#include "history/Expectation.h"
#include "history/HistoryEngine.h"
#include "history/OddsReport.h"

#include "HistorySupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace CarluneHistory;
using namespace SoftwareUtils;

namespace {

// What each record handed over held, kept as it came.
struct TKept {
    // The period's index in GamePeriods(), found by pointer subtraction. This holds only while
    // scored.Period refers into that vector.
    std::size_t Place = 0;
    TRankCounts Wins{};
    std::optional<std::int64_t> Winnings;
    std::array<std::int64_t, MostPrizeRanks> Payouts{};
};

class TKeeper final : public TRecordSink {
  public:
    void Record(const TScoredDraw &scored) override
    {
        // Copies each field out, since the scored draw is only lent for the call.
        Kept.push_back({static_cast<std::size_t>(&scored.Period - GamePeriods().data()),
                        scored.Outcome.WinsByRank, scored.Winnings, scored.Draw.PayoutCents});
    }
    std::vector<TKept> Kept;
};

struct TLog final : THistoryLog {
    // Any message the engine logs fails the test, so this archive must be read with nothing to
    // report.
    void Write(std::string_view message) override { ADD_FAILURE() << message; }
};

} // namespace

// The tests' archive read through the engine: the wins and winnings counted
// equal the records' own, and the expectation equals the grids' chances
// times the draws, the winnings from the average payouts worked out here
// from the records.
TEST(Expectation, TheArchiveAgainstItsRecordsWorkedApart)
{
    TRankPayoutTotals payouts;
    TCountedDraws counted;
    TKeeper keeper;
    TRecordSinks sinks{&payouts, &counted, &keeper};
    TLog log;
    THistoryEngine engine({HistoryTest::Today(), false}, std::nullopt, sinks, log);
    std::istringstream none;
    ASSERT_FALSE(engine.Read(CARLUNE_TEST_DATA "/euromillions_202002.csv", none));
    // Finish comes before any sink's totals are read.
    engine.Finish();
    ASSERT_GT(keeper.Kept.size(), 100u);

    const std::size_t today = GamePeriods().size() - 1;
    const TGamePeriod &period = GamePeriods()[today];
    const std::size_t ranks = period.Ranks.size();
    std::vector<std::uint64_t> wins(ranks, 0), paid(ranks, 0);
    std::vector<long double> paidSum(ranks, 0);
    std::int64_t winnings = 0;
    unsigned draws = 0;
    for (const TKept &kept : keeper.Kept) {
        ASSERT_EQ(kept.Place, today); // the archive holds today's rules only
        ++draws;
        ASSERT_TRUE(kept.Winnings);
        winnings += *kept.Winnings;
        for (std::size_t r = 0; r < ranks; ++r) {
            wins[r] += kept.Wins[r];
            // The average payout of a rank counts only the draws where it paid more than zero. For
            // example, payouts 0, 100 and 300 give an average of 200, not 133.
            if (kept.Payouts[r] > 0)
                paidSum[r] += static_cast<long double>(kept.Payouts[r]), ++paid[r];
        }
    }

    const TPeriodOdds odds = CountPeriodOdds(today, OddsGrids(), HistoryTest::Today(), {});
    const TPeriodLuck luck =
        PeriodLuck(today, odds.Grids, payouts.ByPeriod()[today], counted.ByPeriod()[today]);
    EXPECT_EQ(luck.Draws, draws);
    ASSERT_TRUE(luck.Happened);
    EXPECT_EQ(*luck.Happened, winnings);
    ASSERT_EQ(luck.Ranks.size(), ranks);
    long double expected = 0;
    for (std::size_t r = 0; r < ranks; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(luck.Ranks[r].Happened, wins[r]);
        // The grids' chance of this rank per draw is their wins over the draws that
        // CountPeriodOdds counted.
        const long double perDraw = static_cast<long double>(odds.Grids.WinsByRank[r]) /
                                    static_cast<long double>(odds.Grids.Draws);
        EXPECT_NEAR(static_cast<double>(luck.Ranks[r].Wins.Mean), double(perDraw * draws), 1e-9);
        EXPECT_GT(luck.Ranks[r].Wins.Spread, 0);
        ASSERT_GT(paid[r], 0u);
        // Expected winnings add, for each rank, the expected wins times the rank's average payout.
        // For example, 0.5 wins per draw over 4 draws at an average of 200 adds 400.
        expected += perDraw * draws * paidSum[r] / paid[r];
    }
    ASSERT_TRUE(luck.Winnings);
    // Compared as a ratio, because the sums of cents are large.
    EXPECT_NEAR(static_cast<double>(luck.Winnings->Mean / expected), 1.0, 1e-12);
    // The jackpot's spread dwarfs what the draws won.
    EXPECT_GT(luck.Winnings->Spread, luck.Winnings->Mean);
    // Here the spread exceeds the mean, so Low is held at zero.
    EXPECT_EQ(luck.Winnings->Low(), 0);
}

// Periods add up: expectations and variances, the stake and the draws; a
// period without its payouts or its winnings leaves the total unknown.
TEST(Expectation, PeriodsAddUpAndAnUnknownStaysUnknown)
{
    const auto period = [](unsigned draws, std::optional<TExpected> expected,
                           std::optional<std::int64_t> happened) {
        TPeriodLuck luck;
        luck.Draws = draws;
        // 9000 a draw, so 2 + 3 draws give the 45000 checked below.
        luck.Stake = 9000 * draws;
        luck.Winnings = expected;
        luck.Happened = happened;
        return luck;
    };
    const TLuckTotal both =
        TotalLuck({period(2, TExpected{100, 30}, 50), period(3, TExpected{200, 40}, 700)});
    EXPECT_EQ(both.Draws, 5u);
    EXPECT_EQ(both.Stake, 45000);
    ASSERT_TRUE(both.Winnings && both.Happened);
    EXPECT_NEAR(static_cast<double>(both.Winnings->Mean), 300, 1e-12);
    EXPECT_NEAR(static_cast<double>(both.Winnings->Spread), 50, 1e-12); // √(30² + 40²)
    EXPECT_EQ(*both.Happened, 750);
    // (750 − 300) / 50 = 9 spreads above the mean. Low and High below are 300 ∓ 2 × 50.
    EXPECT_NEAR(static_cast<double>(*both.Winnings->Deviation(750)), 9.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(both.Winnings->Low()), 200, 1e-12);
    EXPECT_NEAR(static_cast<double>(both.Winnings->High()), 400, 1e-12);

    // One period without expected winnings leaves the total's winnings unknown.
    EXPECT_FALSE(TotalLuck({period(2, std::nullopt, 50), period(1, TExpected{1, 1}, 0)}).Winnings);
    // One period whose winnings are unknown leaves the total's happened value unknown.
    EXPECT_FALSE(
        TotalLuck({period(2, TExpected{1, 1}, 5), period(1, TExpected{1, 1}, {})}).Happened);
    // A default TExpected gives no deviation at all.
    EXPECT_FALSE(TExpected{}.Deviation(3));
}
