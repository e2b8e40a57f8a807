// The chart of a history's money: the cumulative stake and winnings of the
// 36 grids, month by month, as an SVG picture.
#pragma once

#include "history/ChartLayout.h"
#include "history/HistorySummary.h"

#include <string>

namespace CarluneHistory {

// One point a month, so the picture's size does not grow with the history.
// Only dated draws (ByMonth) are drawn; the legend, the period named under
// the title and the SVG's <title> and <desc> (for screen readers) give the
// totals of those draws. Texts are UTF-8.
std::string MoneyChartSvg(const CarluneHistory::THistoryMoney &money);

// The picture of `layout`, with `title` and `description` for screen readers.
std::string ChartSvg(const TChartLayout &layout, const std::string &title,
                     const std::string &description);

} // namespace CarluneHistory
