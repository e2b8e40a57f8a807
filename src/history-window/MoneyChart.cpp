/*
 * Turns the window's months into the history engine's series, has the engine lay the chart out at
 * a given size, and paints that layout with QPainter. The widget lays the chart out again at every
 * paint and every tooltip from the series that SetSeries last stored, while the PNG uses the fixed
 * ChartImageSize. MonthAt divides by the same scale that paintEvent applies, so the month a
 * tooltip names is the one drawn under the pointer. PaintChart draws in layout units, so any
 * scaling must be set on the painter before it is called.
 */
#include "history-window/MoneyChart.h"

#include "history/ChartLayout.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace HistoryWindow {

namespace {

using CarluneHistory::TChartLayout;
using CarluneHistory::TChartStyle;
using CarluneHistory::TChartText;

// Sets the alpha byte to 0xff, so colours given as 0xRRGGBB paint opaque.
QColor Colour(std::uint32_t rgb) { return QColor(QRgb(0xff000000u | rgb)); }

// The pen of an SVG stroke: butt ends and mitred joins, as SVG draws them
// unless told (SVG 1.1, "Painting", stroke-linecap, stroke-linejoin,
// stroke-miterlimit).
QPen Stroke(std::uint32_t rgb, double width)
{
    QPen pen(Colour(rgb), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt's default miter limit is 2; setting 4 makes sharp joins match the stroke-miterlimit named
    // above.
    pen.setMiterLimit(4);
    return pen;
}

QFont ChartFont(double size, bool bold)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    // The size is truncated to whole pixels: 12.5 gives 12.
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    return font;
}

// Measures with the painter's current font, so the font must be set before the call; Y is the
// baseline, and an End anchor at X 100 with a 40-unit advance starts the text at 60.
void PaintText(QPainter &painter, const TChartText &text)
{
    const QString content = QString::fromStdString(text.Text);
    const double width = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(content);
    const double shift = text.Anchor == CarluneHistory::TAnchor::Start    ? 0
                         : text.Anchor == CarluneHistory::TAnchor::Middle ? width / 2
                                                                          : width;
    painter.drawText(QPointF(text.X - shift, text.Y), content);
}

// The chart laid out at the widget's size.
TChartLayout WidgetLayout(const TChartSeries &series, const QSize &size)
{
    return CarluneHistory::LayOutMoneyChart(EngineSeries(series), series.UndatedDraws, size.width(),
                                            size.height());
}

// The scale the layout is painted at: 1, or less when the widget is smaller
// than its texts need.
double Scale(const TChartLayout &layout, const QSize &size)
{
    // For a 300 by 200 widget and a 400 by 250 layout the scale is min(1, 0.75, 0.8) = 0.75; it
    // never exceeds 1, so a larger widget paints unscaled.
    return std::min({1.0, size.width() / layout.Width, size.height() / layout.Height});
}

} // namespace

// Counts the leading months up to the first without known winnings: all of them when every month
// is known, 0 for none.
int TChartSeries::KnownMonths() const
{
    const auto unknown = std::find_if(Months.begin(), Months.end(), [](const TChartMonth &month) {
        return !month.WinningsKnown;
    });
    return static_cast<int>(unknown - Months.begin());
}

CarluneHistory::TChartSeries EngineSeries(const TChartSeries &series)
{
    // As the engine's MonthlySeries makes them: each month from the totals
    // before it, at its start, to its own, at its end.
    CarluneHistory::TChartSeries engine;
    std::int64_t stake = 0, winnings = 0;
    for (const TChartMonth &month : series.Months) {
        // Months are counted from year 0: May 2026 gives 2026*12 + 4 = 24316.
        const int index = month.Year * 12 + month.Month - 1;
        // For Jan (stake 200) then Mar (stake 500) the points are (Jan, 0), (Feb, 200), (Mar,
        // 200), (Apr, 500): a gap stays flat, while a month following its predecessor reuses that
        // month's end point.
        if (engine.Points.empty() || engine.Points.back().Month != index)
            engine.Points.push_back({index, stake, winnings});
        stake = month.Stake;
        winnings = month.Winnings;
        engine.Points.push_back({index + 1, stake, winnings});
        engine.Months.push_back({index, stake, winnings, month.WinningsKnown});
    }
    engine.Dated.Draws = series.DatedDraws;
    engine.Dated.Stake = stake;
    engine.Dated.Winnings = winnings;
    // Nonzero as soon as any month's winnings are unknown; an empty series gives zero totals.
    engine.Dated.UnknownWinnings = series.KnownMonths() < series.Months.size() ? 1 : 0;
    return engine;
}

// Paints grid, frame and labels before the curves, so the curves lie on top, and the mark of
// unknown winnings after them; save and restore give the caller back its pen, font and transform.
void PaintChart(QPainter &painter, const TChartLayout &layout)
{
    using S = TChartStyle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, layout.Width, layout.Height), Colour(S::Background));
    painter.setBrush(Qt::NoBrush);
    const QPen ink(Colour(S::Ink));
    const QFont font = ChartFont(S::FontSize, false);

    // PaintText measures with the current font, so the bold title font is set first and the
    // regular font only afterwards.
    painter.setFont(ChartFont(S::TitleSize, true));
    painter.setPen(ink);
    PaintText(painter, layout.Title);
    painter.setFont(font);
    PaintText(painter, layout.Period);

    for (const CarluneHistory::TAmountLine &line : layout.Amounts) {
        // Each line switches pens twice: the grey stroke for the line, then ink for its label.
        painter.setPen(Stroke(S::AmountLine, 1));
        painter.drawLine(QPointF(layout.PlotLeft, line.Y), QPointF(layout.PlotRight(), line.Y));
        painter.setPen(ink);
        PaintText(painter, line.Label);
    }
    for (const CarluneHistory::TMonthTick &tick : layout.Ticks) {
        painter.setPen(Stroke(S::MonthLine, 1));
        painter.drawLine(QPointF(tick.X, layout.PlotTop), QPointF(tick.X, layout.PlotBottom()));
        painter.setPen(ink);
        for (const TChartText &label : tick.Labels)
            PaintText(painter, label);
    }
    if (layout.FirstYear)
        PaintText(painter, *layout.FirstYear);

    painter.setPen(Stroke(S::Frame, 1));
    painter.drawRect(QRectF(layout.PlotLeft, layout.PlotTop, layout.PlotWidth, layout.PlotHeight));

    for (const CarluneHistory::TChartCurve &curve : layout.Curves) {
        QVector<QPointF> points;
        points.reserve(static_cast<qsizetype>(curve.Points.size()));
        for (const CarluneHistory::TChartXY &point : curve.Points)
            points.push_back({point.X, point.Y});
        painter.setPen(Stroke(curve.Colour, S::CurveWidth));
        painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    }
    if (layout.UnknownFrom) {
        QPen mark = Stroke(S::Winnings, S::MarkWidth);
        // In pen widths, as Qt counts dashes.
        mark.setDashPattern({S::MarkDash / S::MarkWidth, S::MarkGap / S::MarkWidth});
        painter.setPen(mark);
        painter.drawLine(QPointF(*layout.UnknownFrom, layout.PlotTop),
                         QPointF(*layout.UnknownFrom, layout.PlotBottom()));
    }

    for (const CarluneHistory::TLegendEntry &entry : layout.Legend) {
        // Entries without a swatch get only their label.
        if (entry.Swatch)
            painter.fillRect(QRectF(entry.SwatchX, entry.SwatchY,
                                    CarluneHistory::TLegendEntry::SwatchWidth,
                                    CarluneHistory::TLegendEntry::SwatchHeight),
                             Colour(*entry.Swatch));
        painter.setPen(ink);
        PaintText(painter, entry.Label);
    }
    painter.restore();
}

TChartLayout ImageLayout(const TChartSeries &series)
{
    return CarluneHistory::LayOutMoneyChart(EngineSeries(series), series.UndatedDraws,
                                            ChartImageSize.width(), ChartImageSize.height());
}

QImage ChartImage(const TChartSeries &series)
{
    const TChartLayout layout = ImageLayout(series);
    // Rounded up because the layout can come out larger than the size asked for when its texts
    // need room.
    QImage image(static_cast<int>(std::ceil(layout.Width)),
                 static_cast<int>(std::ceil(layout.Height)), QImage::Format_ARGB32_Premultiplied);
    // Filled first so pixels the layout does not paint are not left transparent.
    image.fill(Colour(TChartStyle::Background));
    QPainter painter(&image);
    PaintChart(painter, layout);
    return image;
}

MoneyChart::MoneyChart(TAmountText amountText, QWidget *parent)
    : QWidget(parent), FAmountText(std::move(amountText))
{
    // StrongFocus lets the chart take the keyboard focus; WA_Hover gives it hover events.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(tr("Graphique des mises et des gains cumulés"));
}

void MoneyChart::SetSeries(TChartSeries series)
{
    FSeries = std::move(series);
    update();
}

QSize MoneyChart::sizeHint() const { return {640, 360}; }
QSize MoneyChart::minimumSizeHint() const { return {240, 160}; }

int MoneyChart::MonthAt(int x) const
{
    // With no months the chart only shows its empty message, so no month answers.
    if (FSeries.Months.isEmpty())
        return -1;
    const TChartLayout layout = WidgetLayout(FSeries, size());
    // Converts widget pixels to layout units, inverting the scale that paintEvent applies.
    const double at = x / Scale(layout, size());
    // Allows up to 8 units left of the plot so the first month is still reached just past the
    // frame.
    if (at < layout.PlotLeft - 8 || x >= width())
        return -1;
    const int month = layout.MonthAt(at);
    // The last month with draws up to it: months without draws keep its totals.
    int index = 0;
    // With months Jan and Mar, hovering Feb gives Jan, whose totals hold through Feb; a month
    // before the first gives 0.
    while (index + 1 < FSeries.Months.size() &&
           FSeries.Months[index + 1].Year * 12 + FSeries.Months[index + 1].Month - 1 <= month)
        ++index;
    return index;
}

QString MoneyChart::MonthText(int index) const
{
    // Out of range, including -1, gives an empty text.
    if (index < 0 || index >= FSeries.Months.size())
        return {};
    const TChartMonth &month = FSeries.Months[index];
    return tr("%1\nMise cumulée : %2\nGains cumulés : %3")
        .arg(month.Name, FAmountText(month.Stake),
             month.WinningsKnown ? FAmountText(month.Winnings) : tr("inconnus"));
}

bool MoneyChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = MonthAt(help->pos().x());
        if (index < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), MonthText(index), this);
        // Returns true even when hiding, so the base widget never shows a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void MoneyChart::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // The whole widget is filled first, because a scaled layout can leave a strip uncovered along
    // one side.
    painter.fillRect(rect(), Colour(TChartStyle::Background));
    const TChartLayout layout = WidgetLayout(FSeries, size());
    const double scale = Scale(layout, size());
    painter.scale(scale, scale);
    PaintChart(painter, layout);
    // Drawn in layout units, since the painter keeps its scale.
    if (FSeries.Months.isEmpty()) {
        painter.setFont(ChartFont(TChartStyle::FontSize, false));
        painter.setPen(Colour(TChartStyle::Ink));
        painter.drawText(
            QRectF(layout.PlotLeft, layout.PlotTop, layout.PlotWidth, layout.PlotHeight),
            Qt::AlignCenter, tr("Aucun tirage daté dans la période"));
    }
}

} // namespace HistoryWindow
