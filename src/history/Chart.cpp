/*
 * Turns a history's money into an SVG chart. MoneyChartSvg builds the monthly series, has
 * LayOutMoneyChart place every element and writes the French title and description. ChartSvg then
 * serialises the laid-out elements in painting order. The helpers only format numbers, colours,
 * texts and lines; every position comes from the layout.
 */
#include "history/Chart.h"

#include "history/ChartSeries.h"
#include "history/Money.h"

#include <cstdio>
#include <vector>

namespace CarluneHistory {

namespace {

// Every coordinate and size is written with one decimal: 12.345 gives "12.3".
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Only the low 24 bits are kept, as six lowercase hex digits: 0x1a2b3c gives "#1a2b3c". The eight
// chars hold "#", six digits and the terminator.
std::string Colour(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return text;
}

// Maps TAnchor to text-anchor. `extra` is inserted verbatim as further attributes, so it must
// begin with a space.
std::string Text(const TChartText &text, const std::string &extra = "")
{
    const char *anchor = text.Anchor == TAnchor::Start    ? "start"
                         : text.Anchor == TAnchor::Middle ? "middle"
                                                          : "end";
    return "<text x=\"" + Number(text.X) + "\" y=\"" + Number(text.Y) + "\" text-anchor=\"" +
           anchor + "\"" + extra + ">" + text.Text + "</text>\n";
}

// Emits one stroked line. As in Text, `extra` adds raw attributes such as a width or a dash
// pattern.
std::string Line(double x1, double y1, double x2, double y2, std::uint32_t colour,
                 const std::string &extra = "")
{
    return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
           "\" y2=\"" + Number(y2) + "\" stroke=\"" + Colour(colour) + "\"" + extra + "/>\n";
}

} // namespace

// Elements are written in painting order, since later SVG elements cover earlier ones: background,
// titles, grid and labels, frame, curves, the unknown mark, then the legend.
std::string ChartSvg(const TChartLayout &layout, const std::string &title,
                     const std::string &description)
{
    using S = TChartStyle;
    // The title and the description come first, as screen readers look for
    // them; role and aria-labelledby make more of them read the two
    // (data.europa.eu, Data Visualisation Guide, "Accessible SVG and ARIA").
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:lang=\"fr\" width=\"" +
                      Number(layout.Width) + "\" height=\"" + Number(layout.Height) +
                      "\" viewBox=\"0 0 " + Number(layout.Width) + " " + Number(layout.Height) +
                      "\" role=\"img\" aria-labelledby=\"chart-title chart-desc\""
                      " font-family=\"sans-serif\" font-size=\"" +
                      Number(S::FontSize) + "\">\n";
    svg += "<title id=\"chart-title\">" + title + "</title>\n";
    svg += "<desc id=\"chart-desc\">" + description + "</desc>\n";
    // The white fill below is written literally, so this fails the build if the style's background
    // changes without it.
    static_assert(S::Background == 0xffffff);
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(layout.Title, " font-size=\"" + std::to_string(static_cast<int>(S::TitleSize)) +
                                  "\" font-weight=\"bold\"");
    svg += Text(layout.Period);

    // Horizontal amount lines span the plot's width, each followed by its axis label.
    for (const TAmountLine &line : layout.Amounts) {
        svg += Line(layout.PlotLeft, line.Y, layout.PlotRight(), line.Y, S::AmountLine);
        svg += Text(line.Label);
    }
    // Vertical month lines span the plot's height; a tick may carry two labels, its month and its
    // year.
    for (const TMonthTick &tick : layout.Ticks) {
        svg += Line(tick.X, layout.PlotTop, tick.X, layout.PlotBottom(), S::MonthLine);
        for (const TChartText &label : tick.Labels)
            svg += Text(label);
    }
    if (layout.FirstYear)
        svg += Text(*layout.FirstYear);

    // The frame comes after the grid, so grid lines do not cover it, and before the curves, so
    // they stay on top.
    svg += "<rect x=\"" + Number(layout.PlotLeft) + "\" y=\"" + Number(layout.PlotTop) +
           "\" width=\"" + Number(layout.PlotWidth) + "\" height=\"" + Number(layout.PlotHeight) +
           "\" fill=\"none\" stroke=\"" + Colour(S::Frame) + "\"/>\n";

    for (const TChartCurve &curve : layout.Curves) {
        svg += "<polyline fill=\"none\" stroke-width=\"" + Number(S::CurveWidth) + "\" stroke=\"" +
               Colour(curve.Colour) + "\" points=\"";
        // Points are space-separated "x,y" pairs, with a trailing space after the last.
        for (const TChartXY &point : curve.Points)
            svg += Number(point.X) + "," + Number(point.Y) + " ";
        svg += "\"/>\n";
    }
    // A dashed vertical line in the winnings colour marks where winnings become unknown.
    if (layout.UnknownFrom)
        svg += Line(*layout.UnknownFrom, layout.PlotTop, *layout.UnknownFrom, layout.PlotBottom(),
                    S::Winnings,
                    " stroke-width=\"" + Number(S::MarkWidth) + "\" stroke-dasharray=\"" +
                        Number(S::MarkDash) + " " + Number(S::MarkGap) + "\"");

    for (const TLegendEntry &entry : layout.Legend) {
        // Entries without a swatch, the net result and winnings when unknown, are text only.
        if (entry.Swatch)
            svg += "<rect x=\"" + Number(entry.SwatchX) + "\" y=\"" + Number(entry.SwatchY) +
                   "\" width=\"" + Number(TLegendEntry::SwatchWidth) + "\" height=\"" +
                   std::to_string(static_cast<int>(TLegendEntry::SwatchHeight)) + "\" fill=\"" +
                   Colour(*entry.Swatch) + "\"/>\n";
        svg += Text(entry.Label);
    }
    return svg + "</svg>\n";
}

std::string MoneyChartSvg(const THistoryMoney &money)
{
    const TChartSeries series = MonthlySeries(money);
    const TMoney &dated = series.Dated;
    // The total's draws that are not dated, clamped at zero: 120 draws with 117 dated gives 3.
    const unsigned undated = money.Total.Draws > dated.Draws ? money.Total.Draws - dated.Draws : 0;
    const TChartLayout layout = LayOutMoneyChart(series, undated);
    const bool empty = series.Points.empty();
    const int first = layout.FirstMonth, last = layout.LastMonth;
    const bool unknown = dated.UnknownWinnings != 0;

    std::string title = "Les 36 grilles : mise et gains cumulés par mois";
    std::string description;
    if (empty) {
        description = "Aucun tirage daté : le graphique est vide.";
    } else {
        // The period ends at last - 1: first 24240 and last 24243 give "de janvier 2020 à mars
        // 2020".
        title += ", " + PeriodText(first, last - 1, false);
        const std::int64_t net = dated.Net();
        description = PeriodText(first, last - 1, true) + ", sur " + DrawCount(dated.Draws) +
                      ", les 36 grilles ont coûté " + AmountText(dated.Stake, TFormat::Text);
        // When some winnings are unknown, the count of winners without a report replaces the
        // winnings and the net result.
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
    }
    // Undated draws are named even when no dated draw exists, after the empty-chart sentence.
    if (undated != 0)
        description += undated == 1
                           ? std::string(" Le tirage sans date n'est pas sur le graphique.")
                           : " Les " + std::to_string(undated) +
                                 " tirages sans date ne sont pas sur le graphique.";
    return ChartSvg(layout, title, description);
}

} // namespace CarluneHistory
