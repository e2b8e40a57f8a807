// The chart of a history's money as figures: the cumulative stake and
// winnings of the 36 grids, one step a month, for any drawing of it.
#pragma once

#include "history/HistorySummary.h"

#include <cstdint>
#include <vector>

namespace CarluneHistory {

struct TChartPoint {
    int Month = 0; // year * 12 + month - 1, at the month's start
    std::int64_t Stake = 0, Winnings = 0;
};

// A month with dated draws: the totals of the dated draws to its end.
struct TMonthTotals {
    int Month = 0; // year * 12 + month - 1
    std::int64_t Stake = 0;
    std::int64_t Winnings = 0; // what the payouts known add up to
    // No winning draw without a payout up to this month's end: Winnings is
    // the whole of what was won. Once false, false for every later month.
    bool WinningsKnown = true;

    bool operator==(const TMonthTotals &) const = default;
};

struct TChartSeries {
    // Each month with draws, in order.
    std::vector<TMonthTotals> Months;
    // Each month with draws goes from the totals before it, at its start,
    // to its own, at its end; between months without draws the totals stay.
    std::vector<TChartPoint> Points;
    TMoney Dated; // the totals of the dated draws, the only ones drawn
};

// Throws EAmountTooLarge rather than lose a cent.
TChartSeries MonthlySeries(const THistoryMoney &money);

} // namespace CarluneHistory
