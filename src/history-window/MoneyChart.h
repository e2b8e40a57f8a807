// The chart of the history's money: the cumulative stake and winnings of the
// 36 grids, one point a month, painted with QPainter; a tooltip tells each
// month's figures. Once a winning draw has no payout, the cumulative winnings
// are unknown: their line stops at the last month they are known, and the
// months after are marked and told "inconnus".
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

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
    // The months, from the first, whose cumulative winnings are known.
    int KnownMonths() const;
};

// An amount in cents as the window writes it.
using TAmountText = std::function<QString(std::int64_t cents)>;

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
    QRectF PlotRect() const;
    double X(int index) const;

    TAmountText FAmountText;
    TChartSeries FSeries;
    std::int64_t FTop = 0; // the vertical axis' highest amount
};

} // namespace HistoryWindow
