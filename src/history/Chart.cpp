#include "history/Chart.h"

#include "history/ChartSeries.h"
#include "history/Money.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

namespace CarluneHistory {

namespace {

constexpr double Width = 900, Right = 30, Top = 72, PlotHeight = 368;
constexpr double FontSize = 13;
// A generous width for one character of the sans-serif font at FontSize, so
// that texts placed by it stay clear of each other and of the edges.
constexpr double CharWidth = 0.65 * FontSize;
constexpr double LegendGap = 20, SwatchWidth = 24;

// French month names, wide and abbreviated (Unicode CLDR, locale fr,
// gregorian calendar, format context).
constexpr std::array<const char *, 12> MonthNames = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr std::array<const char *, 12> MonthAbbreviations = {"janv.", "févr.", "mars",  "avr.",
                                                             "mai",   "juin",  "juil.", "août",
                                                             "sept.", "oct.",  "nov.",  "déc."};

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double TextWidth(const std::string &text)
{
    return static_cast<double>(Utf8Width(text)) * CharWidth;
}

std::string Text(double x, double y, const std::string &anchor, const std::string &text,
                 const std::string &extra = "")
{
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + text + "</text>\n";
}

// A text centred on x, moved in as needed to stay inside the picture.
std::string CentredText(double x, double y, const std::string &text)
{
    const double half = TextWidth(text) / 2;
    return Text(std::clamp(x, half, Width - half), y, "middle", text);
}

std::string Line(double x1, double y1, double x2, double y2, const char *colour)
{
    return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
           "\" y2=\"" + Number(y2) + "\" stroke=\"" + colour + "\"/>\n";
}

// "De février 2020 à mai 2026", "en mai 2026": the months with draws.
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

std::string MoneyChartSvg(const THistoryMoney &money)
{
    const TChartSeries series = MonthlySeries(money);
    const std::vector<TChartPoint> &points = series.Points;
    const TMoney &dated = series.Dated;
    const int first = points.empty() ? 0 : points.front().Month;
    const int last = points.empty() ? 1 : points.back().Month;

    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    // Winnings unknown on some draw: no sum of them is drawn or told.
    const bool unknown = dated.UnknownWinnings != 0;
    const std::int64_t top = std::max<std::int64_t>({dated.Stake, dated.Winnings, 100});
    const std::int64_t step = AmountStep(top);
    // Rounded up to a step, unless that would pass the largest amount.
    const std::int64_t axisTop =
        top % step == 0 || top > Largest - step ? top : (top / step + 1) * step;

    // The widest amount on the axis decides the room on the left.
    const double left = std::max(70.0, TextWidth(AxisAmountText(axisTop / step * step)) + 18);
    const double plotWidth = Width - left - Right;
    const double plotBottom = Top + PlotHeight;
    const auto x = [&](int month) {
        return left + plotWidth * (month - first) / static_cast<double>(last - first);
    };
    const auto y = [&](std::int64_t cents) {
        return Top + PlotHeight * (1.0 - static_cast<double>(cents) / static_cast<double>(axisTop));
    };

    // The legend, laid out in rows that fit the picture's width.
    struct TEntry {
        const char *Colour; // nullptr: a text without a line
        std::string Label;
        double X = 0, Row = 0;
    };
    std::vector<TEntry> legend = {
        {"#c0392b", "Mise cumulée : " + AmountText(dated.Stake, TFormat::Text)},
        {unknown ? nullptr : "#1e8449",
         "Gains cumulés : " +
             (unknown ? std::string("inconnus") : AmountText(dated.Winnings, TFormat::Text))},
        {nullptr, "Résultat net : " +
                      (unknown ? std::string("inconnu") : AmountText(dated.Net(), TFormat::Text))}};
    double legendX = left;
    int legendRows = 1;
    for (TEntry &entry : legend) {
        const double width = (entry.Colour ? SwatchWidth + 6 : 0) + TextWidth(entry.Label);
        if (legendX > left && legendX + width > Width - Right) {
            legendX = left;
            ++legendRows;
        }
        entry.X = legendX;
        entry.Row = legendRows - 1;
        legendX += width + LegendGap;
    }
    const double legendTop = plotBottom + 58;
    const double height = legendTop + 20 * legendRows + 6;

    std::string period =
        points.empty() ? std::string("Aucun tirage daté") : PeriodText(first, last - 1, true);
    std::string title = "Les 36 grilles : mise et gains cumulés par mois";
    std::string description;
    if (points.empty()) {
        description = "Aucun tirage daté : le graphique est vide.";
    } else {
        const std::string draws = DrawCount(dated.Draws);
        title += ", " + PeriodText(first, last - 1, false);
        const std::int64_t net = dated.Net();
        description = period + ", sur " + draws + ", les 36 grilles ont coûté " +
                      AmountText(dated.Stake, TFormat::Text);
        if (unknown)
            description += " ; gains inconnus : " + DrawCount(dated.UnknownWinnings) +
                           (dated.UnknownWinnings == 1 ? " gagnant" : " gagnants") +
                           " sans rapport des gains.";
        else
            description += " et gagné " + AmountText(dated.Winnings, TFormat::Text) + " : " +
                           (net < 0   ? "une perte nette de " + AmountText(-net, TFormat::Text)
                            : net > 0 ? "un gain net de " + AmountText(net, TFormat::Text)
                                      : std::string("un résultat net nul")) +
                           ".";
        period += " : " + draws;
    }
    if (const unsigned undated =
            money.Total.Draws > dated.Draws ? money.Total.Draws - dated.Draws : 0;
        undated != 0) {
        period += " (" + DrawCount(undated) + " sans date hors du graphique)";
        description += undated == 1
                           ? std::string(" Le tirage sans date n'est pas sur le graphique.")
                           : " Les " + std::to_string(undated) +
                                 " tirages sans date ne sont pas sur le graphique.";
    }

    // The title and the description come first, as screen readers look for
    // them; role and aria-labelledby make more of them read the two
    // (data.europa.eu, Data Visualisation Guide, "Accessible SVG and ARIA").
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:lang=\"fr\" width=\"" +
                      Number(Width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " +
                      Number(Width) + " " + Number(height) +
                      "\" role=\"img\" aria-labelledby=\"chart-title chart-desc\""
                      " font-family=\"sans-serif\" font-size=\"" +
                      Number(FontSize) + "\">\n";
    svg += "<title id=\"chart-title\">" + title + "</title>\n";
    svg += "<desc id=\"chart-desc\">" + description + "</desc>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(Width / 2, 28, "middle", "Les 36 grilles : mise et gains cumulés par mois",
                " font-size=\"17\" font-weight=\"bold\"");
    svg += CentredText(Width / 2, 50, period);

    for (std::int64_t line = 0; line <= axisTop / step; ++line) {
        const std::int64_t amount = line * step;
        svg += Line(left, y(amount), Width - Right, y(amount), "#dddddd");
        svg += Text(left - 8, y(amount) + 4, "end", AxisAmountText(amount));
    }

    const TTicks ticks = points.empty() ? TTicks{} : ChooseTicks(first, last, plotWidth);
    const double labelY = plotBottom + 20;
    for (const int month : ticks.At) {
        svg += Line(x(month), Top, x(month), plotBottom, "#eeeeee");
        if (ticks.Step >= 12) {
            svg += CentredText(x(month), labelY, std::to_string(month / 12));
            continue;
        }
        // Months named, and the year under each January and the first tick.
        svg +=
            CentredText(x(month), labelY, MonthAbbreviations[static_cast<std::size_t>(month % 12)]);
        if (month % 12 == 0 || month == ticks.At.front())
            svg += CentredText(x(month), labelY + 17, std::to_string(month / 12));
    }
    // Years a tick a year: the first one, begun after January, is named at
    // its start when that leaves room before the next name.
    if (ticks.Step == 12 && !points.empty() && first % 12 != 0 &&
        (ticks.At.empty() || x(ticks.At.front()) - x(first) > 1.5 * TextWidth("2000")))
        svg += Text(x(first), labelY, "start", std::to_string(first / 12));

    svg += "<rect x=\"" + Number(left) + "\" y=\"" + Number(Top) + "\" width=\"" +
           Number(plotWidth) + "\" height=\"" + Number(PlotHeight) +
           "\" fill=\"none\" stroke=\"#888888\"/>\n";

    const auto polyline = [&](auto value, const char *colour) {
        std::string path = "<polyline fill=\"none\" stroke-width=\"2.5\" stroke=\"" +
                           std::string(colour) + "\" points=\"";
        for (const TChartPoint &point : points)
            path += Number(x(point.Month)) + "," + Number(y(value(point))) + " ";
        return path + "\"/>\n";
    };
    svg += polyline([](const TChartPoint &p) { return p.Stake; }, legend[0].Colour);
    if (!unknown)
        svg += polyline([](const TChartPoint &p) { return p.Winnings; }, legend[1].Colour);

    for (const TEntry &entry : legend) {
        const double rowY = legendTop + 20 * entry.Row;
        double textX = entry.X;
        if (entry.Colour) {
            svg += "<rect x=\"" + Number(entry.X) + "\" y=\"" + Number(rowY - 6) + "\" width=\"" +
                   Number(SwatchWidth) + "\" height=\"4\" fill=\"" + entry.Colour + "\"/>\n";
            textX += SwatchWidth + 6;
        }
        svg += Text(textX, rowY, "start", entry.Label);
    }
    return svg + "</svg>\n";
}

} // namespace CarluneHistory
