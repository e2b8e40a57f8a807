/*
 * Draws an SVG line chart of the cumulated stake and winnings, month by month, from a
 * THistoryMoney. MoneyChartSvg first turns the monthly figures into running-total points and fixes
 * both scales from the final totals. It then writes, in order, the background and title, the
 * amount grid, the year marks, the frame, one polyline per total and a legend.
 */
#include "check/Chart.h"

#include "check/Money.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace CarluneCheck {

namespace {

// Canvas and margins in SVG units; the plot is the 760 by 380 rectangle left inside the margins.
constexpr double Width = 900, Height = 500;
constexpr double Left = 110, Right = 30, Top = 60, Bottom = 60;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A round step for about five lines across `top` cents.
std::int64_t AmountStep(std::int64_t top)
{
    // Tries 1, 2 and 5 times each power of ten, starting at one euro. For 3700 cents, 100, 200 and
    // 500 give 37, 18 and 7 lines; 1000 gives 3, so the step is 1000.
    std::int64_t step = 100;
    for (;;) {
        for (const std::int64_t factor : {1, 2, 5})
            if (top / (step * factor) <= 5)
                return step * factor;
        step *= 10;
    }
}

// extra holds further attributes, written as given after the anchor.
std::string Text(double x, double y, const std::string &anchor, const std::string &text,
                 const std::string &extra = "")
{
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
           "\"" + extra + ">" + text + "</text>\n";
}

} // namespace

std::string MoneyChartSvg(const THistoryMoney &money)
{
    struct TPoint {
        int Month;
        std::int64_t Stake, Winnings;
    };
    // Each month with draws goes from the totals before it, at its start, to
    // its own, at its end; between months without draws the totals stay.
    std::vector<TPoint> points;
    // For months 5, 6 and 9, the points are 5 at zero, then 6 and 7 after each month, then 9
    // repeating 7's totals, so both lines run flat from 7 to 9.
    std::int64_t stake = 0, winnings = 0;
    for (const auto &[month, figures] : money.ByMonth) {
        if (points.empty() || points.back().Month != month)
            points.push_back({month, stake, winnings});
        stake += figures.Stake;
        winnings += figures.Winnings;
        points.push_back({month + 1, stake, winnings});
    }
    // With no months, 0 and 1 keep last minus first from being zero in x.
    const int first = points.empty() ? 0 : points.front().Month;
    const int last = points.empty() ? 1 : points.back().Month;
    // The axis covers at least one euro, so axisTop is never zero in y.
    const std::int64_t top = std::max<std::int64_t>({stake, winnings, 100});
    const std::int64_t step = AmountStep(top);
    // Rounds up to a whole step: top 3700 with step 1000 gives 4000, so the grid runs from 0 to
    // 4000 by 1000.
    const std::int64_t axisTop = (top + step - 1) / step * step;

    const double plotWidth = Width - Left - Right, plotHeight = Height - Top - Bottom;
    const auto x = [&](int month) {
        return Left + plotWidth * (month - first) / static_cast<double>(last - first);
    };
    const auto y = [&](std::int64_t cents) {
        return Top + plotHeight * (1.0 - static_cast<double>(cents) / static_cast<double>(axisTop));
    };

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Number(Width) + "\" height=\"" + Number(Height) + "\" viewBox=\"0 0 " +
                      Number(Width) + " " + Number(Height) +
                      "\" font-family=\"sans-serif\" font-size=\"13\">\n"
                      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(Width / 2, 28, "middle", "Les 36 grilles : mise et gains cumulés par mois",
                " font-size=\"17\" font-weight=\"bold\"");
    for (std::int64_t amount = 0; amount <= axisTop; amount += step) {
        svg += "<line x1=\"" + Number(Left) + "\" y1=\"" + Number(y(amount)) + "\" x2=\"" +
               Number(Width - Right) + "\" y2=\"" + Number(y(amount)) +
               "\" stroke=\"#dddddd\"/>\n";
        std::string label = AmountText(amount, TFormat::Text);
        // Grid amounts are multiples of at least 100 cents. The label cuts as many bytes as ",00
        // €" holds, three of them for the euro sign, and appends " €" again.
        label.erase(label.size() - std::string(",00 €").size());
        svg += Text(Left - 8, y(amount) + 4, "end", label + " €");
    }
    // About ten years named at the most, each at its January.
    const int firstYear = first / 12, lastYear = last / 12;
    // From 2004 to 2025 the step is (21 + 10) / 10 = 3, so every third year from firstYear is
    // named.
    const int yearStep = std::max(1, (lastYear - firstYear + 10) / 10);
    int firstNamed = -1;
    for (int year = firstYear; year <= lastYear; ++year) {
        const int month = year * 12;
        if (month < first || (year - firstYear) % yearStep != 0)
            continue;
        firstNamed = firstNamed < 0 ? month : firstNamed;
        svg += "<line x1=\"" + Number(x(month)) + "\" y1=\"" + Number(Top) + "\" x2=\"" +
               Number(x(month)) + "\" y2=\"" + Number(Height - Bottom) +
               "\" stroke=\"#eeeeee\"/>\n";
        svg += Text(x(month), Height - Bottom + 20, "middle", std::to_string(year));
    }
    // A first year that starts after January is named at its start, when
    // that leaves room before the next name.
    constexpr double YearTextWidth = 40;
    // Room means 60 units: the text width and half of it again.
    if (first % 12 != 0 && (firstNamed < 0 || x(firstNamed) - x(first) > YearTextWidth * 1.5))
        svg += Text(x(first), Height - Bottom + 20, "start", std::to_string(firstYear));
    svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(Top) + "\" width=\"" +
           Number(plotWidth) + "\" height=\"" + Number(plotHeight) +
           "\" fill=\"none\" stroke=\"#888888\"/>\n";

    const auto line = [&](auto value, const char *colour) {
        std::string path = "<polyline fill=\"none\" stroke-width=\"2.5\" stroke=\"" +
                           std::string(colour) + "\" points=\"";
        for (const TPoint &point : points)
            path += Number(x(point.Month)) + "," + Number(y(value(point))) + " ";
        return path + "\"/>\n";
    };
    svg += line([](const TPoint &p) { return p.Stake; }, "#c0392b");
    svg += line([](const TPoint &p) { return p.Winnings; }, "#1e8449");

    const double legendY = Height - 18;
    svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(legendY - 10) +
           "\" width=\"24\" height=\"4\" fill=\"#c0392b\"/>\n";
    svg += Text(Left + 30, legendY - 4, "start",
                "Mise cumulée : " + AmountText(stake, TFormat::Text));
    svg += "<rect x=\"" + Number(Left + 380) + "\" y=\"" + Number(legendY - 10) +
           "\" width=\"24\" height=\"4\" fill=\"#1e8449\"/>\n";
    svg += Text(Left + 410, legendY - 4, "start",
                "Gains cumulés : " + AmountText(winnings, TFormat::Text));
    return svg + "</svg>\n";
}

} // namespace CarluneCheck
