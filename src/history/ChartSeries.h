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

struct TChartSeries {
    // Each month with draws goes from the totals before it, at its start,
    // to its own, at its end; between months without draws the totals stay.
    std::vector<TChartPoint> Points;
    TMoney Dated; // the totals of the dated draws, the only ones drawn
};

TChartSeries MonthlySeries(const THistoryMoney &money);

} // namespace CarluneHistory
