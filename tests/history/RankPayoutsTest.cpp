#include "history/RankPayouts.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace CarluneHistory;
using namespace SoftwareUtils;

namespace {

using namespace std::chrono;

// A draw of `date` whose file paid `payouts` (cents, rank 1 first), the ranks
// after them unknown.
THistoryDraw PaidDraw(sys_days date, std::initializer_list<std::int64_t> payouts)
{
    THistoryDraw draw;
    draw.Day = date;
    draw.PayoutCents.fill(UnknownPayout);
    std::copy(payouts.begin(), payouts.end(), draw.PayoutCents.begin());
    return draw;
}

void Add(TRankPayoutTotals &totals, const THistoryDraw &draw)
{
    const TGamePeriod &period = GamePeriodOn(*draw.Day);
    totals.Record(TScoredDraw{draw, period, {}, std::nullopt, 0, std::nullopt});
}

} // namespace

// Worked by hand: rank 1 paid once (the other draw had nobody to pay), rank
// 2 twice, rank 3 never; each period apart.
TEST(RankPayouts, AveragesWhatWasPaidPeriodByPeriod)
{
    TRankPayoutTotals totals;
    Add(totals, PaidDraw(year(2026) / May / 19, {0, 1000, 500}));
    Add(totals, PaidDraw(year(2026) / May / 15, {100'000'000, 2001}));
    Add(totals, PaidDraw(year(2008) / January / 4, {7, 7, 7}));
    ASSERT_EQ(totals.ByPeriod().size(), GamePeriods().size());

    const TRankPayouts &today = totals.ByPeriod().back();
    EXPECT_EQ(today.Draws, 2u);
    EXPECT_EQ(today.Paid[0], 1u);
    EXPECT_EQ(today.NobodyWon[0], 1u);
    EXPECT_EQ(today.AverageCents(1), 100'000'000.0L);
    EXPECT_EQ(today.AverageCents(2), 1500.5L);
    EXPECT_EQ(today.AverageCents(3), 500.0L);
    EXPECT_EQ(today.AverageCents(4), std::nullopt); // unknown at both draws
    EXPECT_EQ(today.AverageCents(0), std::nullopt);
    EXPECT_EQ(today.AverageCents(14), std::nullopt);

    const TRankPayouts &first = totals.ByPeriod().front();
    EXPECT_EQ(first.Draws, 1u);
    EXPECT_EQ(first.AverageCents(1), 7.0L);
    EXPECT_EQ(totals.ByPeriod()[1].Draws, 0u);
    EXPECT_EQ(totals.ByPeriod()[1].AverageCents(1), std::nullopt);
}

// A rank past the period's ranks is never read, whatever the file holds.
TEST(RankPayouts, ReadsOnlyThePeriodsRanks)
{
    TRankPayoutTotals totals;
    Add(totals, PaidDraw(year(2008) / January / 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 999}));
    EXPECT_EQ(totals.ByPeriod().front().Paid[12], 0u);
    EXPECT_EQ(totals.ByPeriod().front().Paid[11], 1u);
}
