// The money chart laid out once, for every drawing of it: the SVG written for
// carlune-check and the history window's export, and the window's painting
// and PNG. Positions are in pixels from the picture's top left corner, texts
// UTF-8, a text's y its baseline.
#pragma once

#include "history/ChartSeries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CarluneHistory {

// What every drawer draws with: the sans-serif font at these pixel sizes,
// the title in bold, lines one pixel wide unless told.
struct TChartStyle {
    static constexpr double FontSize = 13, TitleSize = 17;
    static constexpr double CurveWidth = 2.5, MarkWidth = 2;
    static constexpr double MarkDash = 6, MarkGap = 4; // the unknown winnings' mark, dashed
    static constexpr std::uint32_t Background = 0xffffff, Ink = 0x000000;
    static constexpr std::uint32_t AmountLine = 0xdddddd, MonthLine = 0xeeeeee, Frame = 0x888888;
    // Red and blue, told apart by readers who confuse red and green.
    static constexpr std::uint32_t Stake = 0xc0392b, Winnings = 0x1e6fb8;
};

enum class TAnchor { Start, Middle, End };

struct TChartText {
    double X = 0, Y = 0;
    TAnchor Anchor = TAnchor::Start;
    std::string Text;
};

struct TChartXY {
    double X = 0, Y = 0;
};

// A line of the amounts' axis, across the plot at Y, with its amount.
struct TAmountLine {
    double Y = 0;
    TChartText Label;
};

// A tick of the time axis, a line from the plot's top to its bottom at X,
// with the names under it: the month's or year's, then maybe the year's.
struct TMonthTick {
    double X = 0;
    std::vector<TChartText> Labels;
};

struct TChartCurve {
    std::uint32_t Colour = 0;
    std::vector<TChartXY> Points;
};

struct TLegendEntry {
    std::optional<std::uint32_t> Swatch; // a stroke of the line's colour, or none
    double SwatchX = 0, SwatchY = 0;     // its top left corner
    TChartText Label;
    static constexpr double SwatchWidth = 24, SwatchHeight = 4;
};

struct TChartLayout {
    double Width = 0, Height = 0;
    double PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0;
    // The time the plot spans, from the start of FirstMonth to that of
    // LastMonth (months as year * 12 + month - 1).
    int FirstMonth = 0, LastMonth = 1;
    TChartText Title, Period; // the title in bold at TitleSize
    std::vector<TAmountLine> Amounts;
    std::vector<TMonthTick> Ticks;
    std::optional<TChartText> FirstYear; // a year begun after January, named at its start
    std::vector<TChartCurve> Curves;     // drawn in order, CurveWidth wide
    // The start of the first month whose winnings are unknown: a dashed line
    // across the plot, in the winnings' colour.
    std::optional<double> UnknownFrom;
    std::vector<TLegendEntry> Legend;

    double PlotRight() const { return PlotLeft + PlotWidth; }
    double PlotBottom() const { return PlotTop + PlotHeight; }
    // The month drawn at `x`, clamped to the plot's months.
    int MonthAt(double x) const;
};

// The picture's width as carlune-check writes it.
inline constexpr double ChartWidth = 900;

// The chart of `series`, `undatedDraws` named apart, `width` wide (at least
// what its margins need) and `height` high; height 0 gives the plot its own
// height, as carlune-check's picture has it. A height too small for the plot
// and its texts is grown: Height says the picture's.
TChartLayout LayOutMoneyChart(const TChartSeries &series, unsigned undatedDraws,
                              double width = ChartWidth, double height = 0);

// "mai 2026" for `month`, year * 12 + month - 1.
std::string MonthText(int month);

// "De février 2020 à mai 2026", "en mai 2026": the months with draws.
std::string PeriodText(int firstMonth, int lastMonth, bool capital);

// "1 tirage", "3 tirages".
std::string DrawCount(unsigned draws);

} // namespace CarluneHistory
