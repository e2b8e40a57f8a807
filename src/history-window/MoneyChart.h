// The chart of the history's money: the cumulative stake and winnings of the
// 36 grids, one point a month, painted with QPainter from the history
// engine's layout, the one carlune-check's SVG is written from; a tooltip
// tells each month's figures. Once a winning draw has no payout, the
// cumulative winnings are unknown: their line stops at the start of the
// first month they are not known, marked there, and they are told "inconnus".
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace CarluneHistory {
struct TChartLayout;
struct TChartSeries;
} // namespace CarluneHistory

namespace HistoryWindow {

struct TChartMonth {
    QString Name; // "mai 2026"
    int Year = 0;
    int Month = 0;             // 1 to 12
    std::int64_t Stake = 0;    // cumulative, in cents, to this month's end
    std::int64_t Winnings = 0; // cumulative, in cents, of the payouts known
    bool WinningsKnown = true; // no winning draw without a payout to this month's end
};

struct TChartSeries {
    QVector<TChartMonth> Months; // in order, months without a draw left out
    unsigned DatedDraws = 0;     // the draws of those months
    unsigned UndatedDraws = 0;   // named beside the period, not drawn
    // The months, from the first, whose cumulative winnings are known.
    int KnownMonths() const;
};

// An amount in cents as the window writes it.
using TAmountText = std::function<QString(std::int64_t cents)>;

// The engine's series of `series`: its months, their points and totals.
CarluneHistory::TChartSeries EngineSeries(const TChartSeries &series);

// Paints `layout` at the painter's origin, one layout pixel a unit.
void PaintChart(QPainter &painter, const CarluneHistory::TChartLayout &layout);

// The size of the chart's PNG export.
inline constexpr QSize ChartImageSize(900, 500);
// The chart laid out as carlune-check's SVG is, at the PNG's size, and its
// picture.
CarluneHistory::TChartLayout ImageLayout(const TChartSeries &series);
QImage ChartImage(const TChartSeries &series);

class MoneyChart : public QWidget {
    Q_OBJECT
  public:
    explicit MoneyChart(TAmountText amountText, QWidget *parent = nullptr);

    void SetSeries(TChartSeries series);
    const TChartSeries &Series() const { return FSeries; }
    // The month under `x`, as an index into the series; -1 for none.
    int MonthAt(int x) const;
    // The tooltip of a month: its name and both sums, or "inconnus" for
    // winnings not known.
    QString MonthText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

  private:
    TAmountText FAmountText;
    TChartSeries FSeries;
};

} // namespace HistoryWindow
