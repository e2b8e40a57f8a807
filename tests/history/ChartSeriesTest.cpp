/*
 * Builds each case's series through SeriesOf and checks its running totals month by month: stake
 * and winnings are summed to each month's end, and once a month has a draw won without a payout,
 * that month and every later one are flagged unknown. It also checks that the drawn points end
 * each month on the same totals, and that the dated count of unknown wins is their sum.
 */
#include "history/ChartSeries.h"
#include "ChartCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace CarluneHistory {

// Lets GoogleTest print TMonthTotals in failure messages. It sits in CarluneHistory so that
// argument-dependent lookup finds it.
void PrintTo(const TMonthTotals &m, std::ostream *out)
{
    *out << "{" << m.Month << ", " << m.Stake << ", " << m.Winnings << ", "
         << (m.WinningsKnown ? "known" : "unknown") << "}";
}

} // namespace CarluneHistory

using namespace CarluneHistory;
using namespace HistoryTest;

namespace {

struct SeriesCase {
    std::string Name;
    std::vector<ChartMonth> Months;
    // Each month's totals to its end, in order.
    std::vector<TMonthTotals> Expected;
};

// Month index as year × 12 + month − 1, the same key FillMoney uses, so May 2026 is 2026 × 12 + 4.
constexpr int May2026 = 2026 * 12 + 4;

TEST(ChartSeries, SumsEachMonthAndTellsWhereTheWinningsStopBeingKnown)
{
    // In the second case, June's winnings of 1030 = 430 + 600 are still summed, but are flagged
    // unknown.
    const std::vector<SeriesCase> cases = {
        {"every payout known, a gap between months",
         {{2026, 5, 8, 72000, 430}, {2026, 7, 9, 81000, 10000}},
         {{May2026, 72000, 430, true}, {May2026 + 2, 153000, 10430, true}}},
        // The winnings of the months after one with a draw won without a
        // payout are unknown too: their sum lacks it.
        {"one payout missing in the middle",
         {{2026, 5, 8, 72000, 430}, {2026, 6, 9, 81000, 600, 1}, {2026, 7, 8, 72000, 900}},
         {{May2026, 72000, 430, true},
          {May2026 + 1, 153000, 1030, false},
          {May2026 + 2, 225000, 1930, false}}},
        {"the first month's missing",
         {{2026, 5, 8, 72000, 0, 2}, {2026, 6, 9, 81000, 600}},
         {{May2026, 72000, 0, false}, {May2026 + 1, 153000, 600, false}}},
        {"the last month's missing",
         {{2026, 5, 8, 72000, 430}, {2026, 6, 9, 81000, 0, 1}},
         {{May2026, 72000, 430, true}, {May2026 + 1, 153000, 430, false}}},
    };
    for (const SeriesCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TChartSeries series = SeriesOf(c.Months);
        EXPECT_EQ(series.Months, c.Expected);
        // The points drawn end each month on the same totals.
        for (const TMonthTotals &month : series.Months) {
            // The point starting the next month closes this one: the point at May2026 + 1 ends
            // May.
            const auto end =
                std::find_if(series.Points.begin(), series.Points.end(),
                             [&](const TChartPoint &p) { return p.Month == month.Month + 1; });
            ASSERT_NE(end, series.Points.end());
            EXPECT_EQ(end->Stake, month.Stake);
            EXPECT_EQ(end->Winnings, month.Winnings);
        }
        unsigned unknown = 0;
        for (const ChartMonth &month : c.Months)
            unknown += month.UnknownWinnings;
        // The sum of the per-month counts of unknown wins, for example 2 in "the first month's
        // missing".
        EXPECT_EQ(series.Dated.UnknownWinnings, unknown);
    }
}

} // namespace
