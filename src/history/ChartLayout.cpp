#include "history/ChartLayout.h"

#include "history/Money.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace CarluneHistory {

namespace {

constexpr double Right = 30, Top = 72, NaturalPlotHeight = 368, LeastPlotHeight = 40;
constexpr double LeastPlotWidth = 40;
// Below the plot: the time's names, then the legend's rows.
constexpr double LegendBelowPlot = 58, LegendRow = 20, BelowLegend = 6;
// A generous width for one character of the sans-serif font at FontSize, so
// that texts placed by it stay clear of each other and of the edges.
constexpr double CharWidth = 0.65 * TChartStyle::FontSize;
constexpr double LegendGap = 20, SwatchGap = 6;

const std::string Heading = "Les 36 grilles : mise et gains cumulés par mois";

// French month names, wide and abbreviated (Unicode CLDR, locale fr,
// gregorian calendar, format context).
constexpr std::array<const char *, 12> MonthNames = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr std::array<const char *, 12> MonthAbbreviations = {"janv.", "févr.", "mars",  "avr.",
                                                             "mai",   "juin",  "juil.", "août",
                                                             "sept.", "oct.",  "nov.",  "déc."};

double TextWidth(const std::string &text, double size = TChartStyle::FontSize)
{
    return static_cast<double>(Utf8Width(text)) * CharWidth * size / TChartStyle::FontSize;
}

// A round step for about five lines across `top` cents.
std::int64_t AmountStep(std::int64_t top)
{
    std::int64_t step = 100;
    for (;;) {
        for (const std::int64_t factor : {1, 2, 5})
            if (top / (step * factor) <= 5)
                return step * factor;
        step *= 10;
    }
}

// "9 000 €": an amount of whole euros, as the axis names it.
std::string AxisAmountText(std::int64_t cents)
{
    std::string text = AmountText(cents, TFormat::Text);
    return text.erase(text.size() - std::string(",00 €").size()) + " €";
}

struct TTicks {
    int Step = 0;        // in months: 1, 2, 3 or 6, or whole years
    std::vector<int> At; // months, each a multiple of the step
};

// Steps that fall on the calendar: the ticks of a step of months are
// Januaries and the months a whole number of steps after; those of a step of
// years are the Januaries of round years (2020, 2025, 2030 for five).
constexpr std::array<int, 13> TickSteps = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000};

// The smallest step that leaves room for its labels between [first, last].
TTicks ChooseTicks(int first, int last, double plotWidth)
{
    constexpr double LeastSpacing = 64; // the widest month label is "sept." and "févr."
    const double span = last - first;
    int step = TickSteps.back();
    for (const int candidate : TickSteps)
        if (plotWidth * candidate / span >= LeastSpacing) {
            step = candidate;
            break;
        }
    TTicks ticks{step, {}};
    for (int month = (first + step - 1) / step * step; month <= last; month += step)
        ticks.At.push_back(month);
    return ticks;
}

} // namespace

std::string MonthText(int month)
{
    return std::string(MonthNames[static_cast<std::size_t>(month % 12)]) + " " +
           std::to_string(month / 12);
}

std::string PeriodText(int firstMonth, int lastMonth, bool capital)
{
    if (firstMonth == lastMonth)
        return (capital ? "En " : "en ") + MonthText(firstMonth);
    return (capital ? "De " : "de ") + MonthText(firstMonth) + " à " + MonthText(lastMonth);
}

std::string DrawCount(unsigned draws)
{
    return std::to_string(draws) + (draws == 1 ? " tirage" : " tirages");
}

int TChartLayout::MonthAt(double x) const
{
    const double at = (x - PlotLeft) / PlotWidth * (LastMonth - FirstMonth);
    if (!(at > 0)) // below the plot's left, or not a number
        return FirstMonth;
    return at >= LastMonth - FirstMonth - 1 ? LastMonth - 1 : FirstMonth + static_cast<int>(at);
}

TChartLayout LayOutMoneyChart(const TChartSeries &series, unsigned undatedDraws, double width,
                              double height)
{
    const std::vector<TChartPoint> &points = series.Points;
    const TMoney &dated = series.Dated;
    TChartLayout layout;
    const int first = layout.FirstMonth = points.empty() ? 0 : points.front().Month;
    const int last = layout.LastMonth = points.empty() ? 1 : points.back().Month;

    // Winnings unknown from some month on: no sum of them is told, and their
    // line stops where that month begins.
    const auto unknown =
        std::find_if(series.Months.begin(), series.Months.end(),
                     [](const TMonthTotals &month) { return !month.WinningsKnown; });
    const bool allKnown = unknown == series.Months.end();
    const int knownUntil = allKnown ? last : unknown->Month;

    // The axis reaches the highest amount drawn.
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = std::max<std::int64_t>(dated.Stake, 100);
    for (const TChartPoint &point : points)
        if (point.Month <= knownUntil)
            top = std::max(top, point.Winnings);
    const std::int64_t step = AmountStep(top);
    // Rounded up to a step, unless that would pass the largest amount.
    const std::int64_t axisTop =
        top % step == 0 || top > Largest - step ? top : (top / step + 1) * step;

    // The widest amount on the axis decides the room on the left.
    const double left = std::max(70.0, TextWidth(AxisAmountText(axisTop / step * step)) + 18);
    // The legend, laid out in rows that fit the picture's width.
    layout.Legend = {
        {TChartStyle::Stake,
         0,
         0,
         {0, 0, TAnchor::Start, "Mise cumulée : " + AmountText(dated.Stake, TFormat::Text)}},
        {allKnown ? std::optional<std::uint32_t>(TChartStyle::Winnings) : std::nullopt,
         0,
         0,
         {0, 0, TAnchor::Start,
          "Gains cumulés : " +
              (allKnown ? AmountText(dated.Winnings, TFormat::Text) : std::string("inconnus"))}},
        {std::nullopt,
         0,
         0,
         {0, 0, TAnchor::Start,
          "Résultat net : " +
              (allKnown ? AmountText(dated.Net(), TFormat::Text) : std::string("inconnu"))}}};
    const auto entryWidth = [](const TLegendEntry &entry) {
        return (entry.Swatch ? TLegendEntry::SwatchWidth + SwatchGap : 0) +
               TextWidth(entry.Label.Text);
    };
    std::string period =
        points.empty() ? std::string("Aucun tirage daté") : PeriodText(first, last - 1, true);
    if (!points.empty())
        period += " : " + DrawCount(dated.Draws);
    if (undatedDraws != 0)
        period += " (" + DrawCount(undatedDraws) + " sans date hors du graphique)";

    // Wide enough for the plot, each legend entry, the title and the period.
    double least = left + std::max(LeastPlotWidth, entryWidth(layout.Legend[0])) + Right;
    for (const TLegendEntry &entry : layout.Legend)
        least = std::max(least, left + entryWidth(entry) + Right);
    least = std::max({least, TextWidth(Heading, TChartStyle::TitleSize), TextWidth(period)});
    layout.Width = std::max(width, std::ceil(least));
    const double plotWidth = layout.Width - left - Right;
    const auto x = [&](int month) {
        return left + plotWidth * (month - first) / static_cast<double>(last - first);
    };

    double legendX = left;
    int legendRows = 1;
    std::vector<int> rows;
    for (TLegendEntry &entry : layout.Legend) {
        const double across = entryWidth(entry);
        if (legendX > left && legendX + across > layout.Width - Right) {
            legendX = left;
            ++legendRows;
        }
        entry.SwatchX = legendX;
        entry.Label.X = legendX + (entry.Swatch ? TLegendEntry::SwatchWidth + SwatchGap : 0);
        rows.push_back(legendRows - 1);
        legendX += across + LegendGap;
    }
    const double below = LegendBelowPlot + LegendRow * legendRows + BelowLegend;
    const double plotHeight =
        height <= 0 ? NaturalPlotHeight : std::max(LeastPlotHeight, height - Top - below);
    const double plotBottom = Top + plotHeight;
    layout.Height = plotBottom + below;
    const double legendTop = plotBottom + LegendBelowPlot;
    for (std::size_t i = 0; i < layout.Legend.size(); ++i) {
        TLegendEntry &entry = layout.Legend[i];
        entry.Label.Y = legendTop + LegendRow * rows[i];
        entry.SwatchY = entry.Label.Y - 6;
    }

    layout.PlotLeft = left;
    layout.PlotTop = Top;
    layout.PlotWidth = plotWidth;
    layout.PlotHeight = plotHeight;
    const auto y = [&](std::int64_t cents) {
        return Top + plotHeight * (1.0 - static_cast<double>(cents) / static_cast<double>(axisTop));
    };

    // A text centred on x, moved in as needed to stay inside the picture.
    const auto centred = [&](double at, double textY, const std::string &text) {
        const double half = TextWidth(text) / 2;
        return TChartText{std::clamp(at, half, layout.Width - half), textY, TAnchor::Middle, text};
    };

    layout.Title = {layout.Width / 2, 28, TAnchor::Middle, Heading};
    layout.Period = centred(layout.Width / 2, 50, period);

    for (std::int64_t line = 0; line <= axisTop / step; ++line) {
        const std::int64_t amount = line * step;
        layout.Amounts.push_back(
            {y(amount), {left - 8, y(amount) + 4, TAnchor::End, AxisAmountText(amount)}});
    }

    const TTicks ticks = points.empty() ? TTicks{} : ChooseTicks(first, last, plotWidth);
    const double labelY = plotBottom + 20;
    for (const int month : ticks.At) {
        TMonthTick &tick = layout.Ticks.emplace_back(TMonthTick{x(month), {}});
        if (ticks.Step >= 12) {
            tick.Labels.push_back(centred(x(month), labelY, std::to_string(month / 12)));
            continue;
        }
        // Months named, and the year under each January and the first tick.
        tick.Labels.push_back(
            centred(x(month), labelY, MonthAbbreviations[static_cast<std::size_t>(month % 12)]));
        if (month % 12 == 0 || month == ticks.At.front())
            tick.Labels.push_back(centred(x(month), labelY + 17, std::to_string(month / 12)));
    }
    // Years a tick a year: the first one, begun after January, is named at
    // its start when that leaves room before the next name.
    if (ticks.Step == 12 && !points.empty() && first % 12 != 0 &&
        (ticks.At.empty() || x(ticks.At.front()) - x(first) > 1.5 * TextWidth("2000")))
        layout.FirstYear = TChartText{x(first), labelY, TAnchor::Start, std::to_string(first / 12)};

    TChartCurve &stake = layout.Curves.emplace_back(TChartCurve{TChartStyle::Stake, {}});
    for (const TChartPoint &point : points)
        stake.Points.push_back({x(point.Month), y(point.Stake)});
    if (allKnown || unknown != series.Months.begin()) {
        TChartCurve &winnings = layout.Curves.emplace_back(TChartCurve{TChartStyle::Winnings, {}});
        for (const TChartPoint &point : points)
            if (point.Month <= knownUntil)
                winnings.Points.push_back({x(point.Month), y(point.Winnings)});
    }
    if (!allKnown)
        layout.UnknownFrom = x(unknown->Month);
    return layout;
}

} // namespace CarluneHistory
