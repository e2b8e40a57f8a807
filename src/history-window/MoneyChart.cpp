#include "history-window/MoneyChart.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace HistoryWindow {

namespace {

const QColor StakeColour(0xc0, 0x39, 0x2b);
const QColor WinningsColour(0x1e, 0x6f, 0xb8);

// A round step for the vertical axis: 1, 2 or 5 times a power of ten, so
// that about four lines cover `top` cents.
std::int64_t AxisStep(std::int64_t top)
{
    for (std::int64_t power = 100;; power *= 10)
        for (const std::int64_t factor : {1, 2, 5})
            if (top / (power * factor) <= 5)
                return power * factor;
}

// The vertical axis' top: the highest amount, up to the round line above it,
// so that the top of the curves stands under a labelled line.
std::int64_t AxisTop(std::int64_t highest)
{
    const std::int64_t top = std::max<std::int64_t>(highest, 100);
    const std::int64_t step = AxisStep(top);
    return (top + step - 1) / step * step;
}

} // namespace

int TChartSeries::KnownMonths() const
{
    const auto unknown = std::find_if(Months.begin(), Months.end(), [](const TChartMonth &month) {
        return !month.WinningsKnown;
    });
    return static_cast<int>(unknown - Months.begin());
}

MoneyChart::MoneyChart(TAmountText amountText, QWidget *parent)
    : QWidget(parent), FAmountText(std::move(amountText))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(tr("Graphique des mises et des gains cumulés"));
}

void MoneyChart::SetSeries(TChartSeries series)
{
    FSeries = std::move(series);
    FTop = 0;
    // Winnings not known are not drawn: they leave the axis alone.
    for (const TChartMonth &month : FSeries.Months)
        FTop = std::max({FTop, month.Stake, month.WinningsKnown ? month.Winnings : 0});
    update();
}

QSize MoneyChart::sizeHint() const { return {640, 360}; }
QSize MoneyChart::minimumSizeHint() const { return {240, 160}; }

QRectF MoneyChart::PlotRect() const
{
    const QFontMetricsF metrics(font());
    const double left = metrics.horizontalAdvance(FAmountText(AxisTop(FTop))) + 12;
    const double line = metrics.height();
    return QRectF(left, line * 2.5, std::max(10.0, width() - left - 16),
                  std::max(10.0, height() - line * 5));
}

double MoneyChart::X(int index) const
{
    const QRectF plot = PlotRect();
    const int count = static_cast<int>(FSeries.Months.size());
    return count <= 1 ? plot.center().x() : plot.left() + plot.width() * index / (count - 1);
}

int MoneyChart::MonthAt(int x) const
{
    const int count = static_cast<int>(FSeries.Months.size());
    if (count == 0)
        return -1;
    const QRectF plot = PlotRect();
    if (x < plot.left() - 8 || x >= width())
        return -1;
    if (count == 1)
        return 0;
    const double at = (x - plot.left()) / plot.width() * (count - 1);
    return std::clamp(static_cast<int>(at + 0.5), 0, count - 1);
}

QString MoneyChart::MonthText(int index) const
{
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
        return true;
    }
    return QWidget::event(event);
}

void MoneyChart::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QRectF plot = PlotRect();
    const QFontMetricsF metrics(font());
    painter.setPen(palette().text().color());
    if (FSeries.Months.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("Aucun tirage daté dans la période"));
        return;
    }
    const std::int64_t top = AxisTop(FTop);
    const std::int64_t step = AxisStep(std::max<std::int64_t>(FTop, 100));
    const auto y = [&](std::int64_t cents) {
        return plot.bottom() -
               plot.height() * static_cast<double>(cents) / static_cast<double>(top);
    };
    // The amounts' lines.
    for (std::int64_t at = 0; at <= top; at += step) {
        painter.setPen(QPen(palette().mid().color(), 0, at == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y(at)), QPointF(plot.right(), y(at)));
        painter.setPen(palette().text().color());
        const QString label = FAmountText(at);
        painter.drawText(QPointF(plot.left() - 6 - metrics.horizontalAdvance(label),
                                 y(at) + metrics.ascent() / 2 - 1),
                         label);
    }
    // The years under the axis, each at its first month, spaced so that
    // they stay clear of each other and, right of the plot's left, of the
    // amounts.
    double lastRight = -1e9;
    for (int i = 0; i < FSeries.Months.size(); ++i) {
        if (i != 0 && FSeries.Months[i].Year == FSeries.Months[i - 1].Year)
            continue;
        const QString year = QString::number(FSeries.Months[i].Year);
        const double width = metrics.horizontalAdvance(year);
        const double left = std::clamp(X(i) - width / 2, plot.left(), this->width() - width);
        if (left < lastRight + 8)
            continue;
        painter.drawLine(QPointF(X(i), plot.bottom()), QPointF(X(i), plot.bottom() + 4));
        painter.drawText(QPointF(left, plot.bottom() + 4 + metrics.ascent()), year);
        lastRight = left + width;
    }
    // A line through the first `count` months.
    const auto curve = [&](std::int64_t TChartMonth::*field, int count, const QColor &colour) {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            const QPointF point(X(i), y(FSeries.Months[i].*field));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (count == 1)
            painter.drawEllipse(QPointF(X(0), y(FSeries.Months[0].*field)), 3, 3);
    };
    const int months = static_cast<int>(FSeries.Months.size());
    const int known = FSeries.KnownMonths();
    curve(&TChartMonth::Stake, months, StakeColour);
    curve(&TChartMonth::Winnings, known, WinningsColour);
    // The first month whose winnings are unknown: a dashed line across the
    // plot, named at its top, inside the plot. Two pixels wide, as the
    // curves, it covers a whole column of pixels wherever it falls.
    if (known < months) {
        painter.setPen(QPen(WinningsColour, 2, Qt::DashLine));
        painter.drawLine(QPointF(X(known), plot.top()), QPointF(X(known), plot.bottom()));
        const QString text = tr("gains inconnus");
        const double width = metrics.horizontalAdvance(text);
        const double left =
            X(known) + 4 + width <= plot.right() ? X(known) + 4 : X(known) - 4 - width;
        painter.setPen(WinningsColour);
        painter.drawText(QPointF(std::max(left, plot.left() + 2), plot.top() + metrics.ascent()),
                         text);
    }
    // The legend, above the plot, with the totals.
    const TChartMonth &last = FSeries.Months.back();
    double x = plot.left();
    const double legendY = metrics.height() * 1.2;
    for (const auto &[colour, text] :
         {std::pair{StakeColour, tr("Mise cumulée : %1").arg(FAmountText(last.Stake))},
          std::pair{WinningsColour,
                    tr("Gains cumulés : %1")
                        .arg(last.WinningsKnown ? FAmountText(last.Winnings) : tr("inconnus"))}}) {
        painter.setPen(QPen(colour, 3));
        painter.drawLine(QPointF(x, legendY - metrics.ascent() / 3),
                         QPointF(x + 20, legendY - metrics.ascent() / 3));
        painter.setPen(palette().text().color());
        painter.drawText(QPointF(x + 26, legendY), text);
        x += 26 + metrics.horizontalAdvance(text) + 24;
    }
}

} // namespace HistoryWindow
