/*
 * Lays out each chart case, plus three extra histories, at four sizes and checks the geometry: the
 * size asked is kept or grown, every text fits inside the picture by a width estimate, amount
 * lines rise from 0 at the plot's bottom, ticks go left to right without their names overlapping,
 * curve points stay inside the plot, and MonthAt reads a point's month back. Each layout is built
 * by FillMoney, then MonthlySeries, then LayOutMoneyChart. A second test checks that the winnings
 * curve stops at the first month whose winnings are unknown, that the mark stands at that X and
 * that the legend agrees.
 */
#include "history/ChartLayout.h"
#include "ChartCases.h"
#include "history/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace HistoryTest;

namespace {

// The layout's own generous estimate of a text's width.
double Estimate(const TChartText &text, double size = TChartStyle::FontSize)
{
    // For example, a text whose Utf8Width is 5, at size 12, is estimated at 5 × 0.65 × 12 = 39.
    return static_cast<double>(Utf8Width(text.Text)) * 0.65 * size;
}

// Start puts the left edge at X, Middle puts it half the estimated width left of X, and any other
// anchor puts it the whole width left. A Middle text at X 100 that is 39 wide starts at 80.5.
double LeftOf(const TChartText &text)
{
    return text.Anchor == TAnchor::Start    ? text.X
           : text.Anchor == TAnchor::Middle ? text.X - Estimate(text) / 2
                                            : text.X - Estimate(text);
}

// The title is left out because it is checked on its own at TitleSize. The first year is added
// only when the layout has one.
std::vector<TChartText> AllTexts(const TChartLayout &layout)
{
    std::vector<TChartText> texts = {layout.Period};
    for (const TAmountLine &line : layout.Amounts)
        texts.push_back(line.Label);
    for (const TMonthTick &tick : layout.Ticks)
        texts.insert(texts.end(), tick.Labels.begin(), tick.Labels.end());
    if (layout.FirstYear)
        texts.push_back(*layout.FirstYear);
    for (const TLegendEntry &entry : layout.Legend)
        texts.push_back(entry.Label);
    return texts;
}

// The chart tests' cases, and money that never grows or only costs.
std::vector<ChartCase> LayoutCases()
{
    // The three added cases set only Name and Months. Their expected texts stay empty, and this
    // test never reads them.
    std::vector<ChartCase> cases = ChartCases();
    ChartCase zero;
    zero.Name = "all-zero";
    // Seven months of zero draws, stake and winnings: the axis must still get a "0 €" line and at
    // least one line above it.
    zero.Months = MonthsInARow(2021, 3, 7, 0, 0, 0);
    cases.push_back(zero);
    ChartCase losing;
    losing.Name = "always-losing";
    // Thirty months of stake with no winnings at all, crossing a year end.
    losing.Months = MonthsInARow(2019, 12, 30, 9, 81000, 0);
    cases.push_back(losing);
    ChartCase gaps;
    gaps.Name = "months-apart";
    // Months years apart. The last month's winnings alone, 90000, exceed the whole stake of 3600.
    gaps.Months = {{2003, 2, 1, 900, 0}, {2011, 7, 2, 1800, 500}, {2026, 5, 1, 900, 90000}};
    cases.push_back(gaps);
    return cases;
}

struct Size {
    // Width ChartWidth with Height 0 is the first size tried below.
    double Width, Height; // Height 0: carlune-check's picture
};

TEST(ChartLayout, KeepsEveryPartInsideAndInOrder)
{
    for (const ChartCase &c : LayoutCases())
        for (const Size size :
             {Size{ChartWidth, 0}, Size{600, 300}, Size{240, 160}, Size{1600, 900}}) {
            SCOPED_TRACE(c.Name + " at " + std::to_string(size.Width) + " by " +
                         std::to_string(size.Height));
            THistoryMoney money;
            FillMoney(c, money);
            const TChartSeries series = MonthlySeries(money);
            const TChartLayout layout =
                LayOutMoneyChart(series, c.UndatedDraws, size.Width, size.Height);
            // The size asked, or grown when too small for the texts.
            EXPECT_GE(layout.Width, size.Width);
            // A height of 0 asks for no height, so the lower bound is checked only when a height
            // is given.
            if (size.Height > 0) {
                EXPECT_GE(layout.Height, size.Height);
            }
            // Only a width below ChartWidth or a height below 300 may be changed; sizes at or
            // above these must come back exactly.
            if (size.Width >= ChartWidth) {
                EXPECT_EQ(layout.Width, size.Width);
            }
            if (size.Height >= 300) {
                EXPECT_EQ(layout.Height, size.Height);
            }
            EXPECT_GT(layout.PlotWidth, 0);
            EXPECT_GT(layout.PlotHeight, 0);
            EXPECT_LE(layout.PlotRight(), layout.Width);
            // Strictly above the bottom edge, so the time labels under the plot still have room.
            EXPECT_LT(layout.PlotBottom(), layout.Height);

            // The title is treated as centred on X, so half its estimated width must fit on each
            // side.
            EXPECT_GE(layout.Title.X - Estimate(layout.Title, TChartStyle::TitleSize) / 2, 0);
            EXPECT_LE(layout.Title.X + Estimate(layout.Title, TChartStyle::TitleSize) / 2,
                      layout.Width);
            for (const TChartText &text : AllTexts(layout)) {
                EXPECT_GE(LeftOf(text), 0) << text.Text;
                EXPECT_LE(LeftOf(text) + Estimate(text), layout.Width) << text.Text;
                // Y is taken as the baseline, so one FontSize above it must still lie below the
                // top edge.
                EXPECT_GT(text.Y - TChartStyle::FontSize, 0) << text.Text;
                EXPECT_LT(text.Y, layout.Height) << text.Text;
            }
            // The amounts from 0 at the plot's bottom upwards, inside it.
            ASSERT_GE(layout.Amounts.size(), 2u);
            EXPECT_DOUBLE_EQ(layout.Amounts.front().Y, layout.PlotBottom());
            EXPECT_EQ(layout.Amounts.front().Label.Text, "0 €");
            for (std::size_t i = 1; i < layout.Amounts.size(); ++i) {
                EXPECT_LT(layout.Amounts[i].Y, layout.Amounts[i - 1].Y);
                // The 1e-9 allowance absorbs floating-point rounding when the top line falls
                // exactly on PlotTop.
                EXPECT_GE(layout.Amounts[i].Y, layout.PlotTop - 1e-9);
            }
            // Ticks left to right inside the plot, their names clear of
            // each other along each row.
            for (std::size_t i = 0; i < layout.Ticks.size(); ++i) {
                EXPECT_GE(layout.Ticks[i].X, layout.PlotLeft - 1e-9);
                EXPECT_LE(layout.Ticks[i].X, layout.PlotRight() + 1e-9);
                if (i == 0)
                    continue;
                EXPECT_GT(layout.Ticks[i].X, layout.Ticks[i - 1].X);
                // Only each tick's first label is compared; a year written under a January is on
                // another row.
                const TChartText &before = layout.Ticks[i - 1].Labels.front();
                const TChartText &name = layout.Ticks[i].Labels.front();
                EXPECT_LE(LeftOf(before) + Estimate(before), LeftOf(name))
                    << before.Text << " " << name.Text;
            }
            // The "undated" case has no points, and so it must have no ticks either.
            EXPECT_EQ(layout.Ticks.empty(), series.Points.empty());
            // The lines inside the plot; the stake's through every point.
            ASSERT_FALSE(layout.Curves.empty());
            // The first curve is the stake, with one point per series point.
            EXPECT_EQ(layout.Curves.front().Points.size(), series.Points.size());
            for (const TChartCurve &curve : layout.Curves)
                for (const TChartXY &point : curve.Points) {
                    EXPECT_GE(point.X, layout.PlotLeft - 1e-9);
                    EXPECT_LE(point.X, layout.PlotRight() + 1e-9);
                    EXPECT_GE(point.Y, layout.PlotTop - 1e-9);
                    EXPECT_LE(point.Y, layout.PlotBottom() + 1e-9);
                }
            // A point's month read back at its place.
            for (std::size_t i = 0; i + 1 < series.Points.size(); ++i)
                EXPECT_EQ(layout.MonthAt(layout.Curves.front().Points[i].X + 0.5),
                          series.Points[i].Month);
        }
}

// Winnings unknown from a month: their line up to its start, a mark there.
TEST(ChartLayout, StopsTheWinningsWhereTheyAreUnknown)
{
    // One winnings scenario laid out at the default size, with the winnings curve and mark it must
    // give.
    struct Case {
        const char *Name;
        std::vector<ChartMonth> Months;
        std::size_t WinningsPoints; // 0: no line
        bool Mark;
    };
    // Three consecutive known months give 4 points; with January and February known and March
    // unknown, the line has 3 points and ends at March's start.
    const std::vector<Case> cases = {
        {"all known", MonthsInARow(2021, 1, 3, 1, 900, 100), 4, false},
        {"unknown from March",
         {{2021, 1, 1, 900, 100}, {2021, 2, 1, 900, 0}, {2021, 3, 1, 900, 0, 1}},
         3,
         true},
        {"unknown from the first month", {{2021, 1, 1, 900, 0, 1}, {2021, 2, 1, 900, 0}}, 0, true},
        {"unknown after a gap", {{2021, 1, 1, 900, 100}, {2021, 6, 1, 900, 0, 1}}, 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TChartSeries series = SeriesOf(c.Months);
        const TChartLayout layout = LayOutMoneyChart(series, 0);
        // When there is no winnings line, only the stake curve is drawn.
        ASSERT_EQ(layout.Curves.size(), c.WinningsPoints == 0 ? 1u : 2u);
        EXPECT_EQ(layout.Curves[0].Colour, TChartStyle::Stake);
        if (c.WinningsPoints != 0) {
            EXPECT_EQ(layout.Curves[1].Colour, TChartStyle::Winnings);
            EXPECT_EQ(layout.Curves[1].Points.size(), c.WinningsPoints);
        }
        ASSERT_EQ(layout.UnknownFrom.has_value(), c.Mark);
        ASSERT_EQ(layout.Legend.size(), 3u);
        // The winnings legend entry has a swatch only when no unknown mark is drawn.
        EXPECT_EQ(layout.Legend[1].Swatch.has_value(), !c.Mark);
        if (!c.Mark)
            continue;
        // The line ends where the mark stands, and the legend says why.
        if (c.WinningsPoints != 0)
            EXPECT_DOUBLE_EQ(layout.Curves[1].Points.back().X, *layout.UnknownFrom);
        else
            EXPECT_DOUBLE_EQ(*layout.UnknownFrom, layout.PlotLeft);
        // With the mark, both the winnings and the net result are told as unknown.
        EXPECT_EQ(layout.Legend[1].Label.Text, "Gains cumulés : inconnus");
        EXPECT_EQ(layout.Legend[2].Label.Text, "Résultat net : inconnu");
    }
}

} // namespace
