/*
 * Turns a history's month-by-month money into the chart's running totals: one rising step for each
 * month with draws, and each such month's totals at its end.
 */
#include "history/ChartSeries.h"

namespace CarluneHistory {

TChartSeries MonthlySeries(const THistoryMoney &money)
{
    TChartSeries series;
    std::vector<TChartPoint> &points = series.Points;
    TMoney &dated = series.Dated;
    for (const auto &[month, figures] : money.ByMonth) {
        // A start point is added only after a gap: for months 5 then 6, month 5's end point at 6
        // already serves as 6's start.
        if (points.empty() || points.back().Month != month)
            points.push_back({month, dated.Stake, dated.Winnings});
        dated.Draws += figures.Draws;
        AddExactly(dated.Stake, figures.Stake);
        AddExactly(dated.Winnings, figures.Winnings);
        dated.UnknownWinnings += figures.UnknownWinnings;
        points.push_back({month + 1, dated.Stake, dated.Winnings});
        series.Months.push_back({month, dated.Stake, dated.Winnings, dated.UnknownWinnings == 0});
    }
    return series;
}

} // namespace CarluneHistory
