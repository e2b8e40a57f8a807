// The period bar: the first and last days of the period, typed or picked in a
// calendar, and the quick periods (this year, the last twelve months, the
// whole history). The bar itself is a plain widget, a grouping for screen
// readers; this object builds it and tells what the user chose.
#pragma once

#include "history-window/Period.h"

#include <QDate>
#include <QObject>

class QDateEdit;
class QWidget;

namespace HistoryWindow {

class PeriodBar : public QObject {
    Q_OBJECT
  public:
    // `today` sets the quick periods and bounds the dates.
    explicit PeriodBar(const QDate &today) : FToday(today) {}

    // The bar, its date boxes disabled until a history is shown.
    QWidget *Build(QWidget *parent);
    // The date boxes enabled if the history shown has a first day, and
    // bounded to whole years from 2004 to the later of its `last` and today.
    void SetHistory(const QDate &first, const QDate &last);
    // Shows `period`, its open ends as the history's `first` and `last`
    // days; a date being typed is left alone.
    void Show(const TPeriod &period, const QDate &first, const QDate &last);

  signals:
    // A date typed or picked: the period of the two boxes.
    void Edited(const TPeriod &period);
    // A quick period.
    void Chosen(const TPeriod &period);

  private:
    QDate FToday;
    QDateEdit *FFrom = nullptr;
    QDateEdit *FTo = nullptr;
};

} // namespace HistoryWindow
