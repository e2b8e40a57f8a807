// The odds of every period of the game counted once for the window, in a
// thread of their own: the tab of chances waits for them while the window
// answers. They depend on the day only (the price of a grid at the end of
// each period), not on the history open.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QDate>
#include <QObject>

template <typename T> class QFutureWatcher;

namespace HistoryWindow {

class OddsCount : public QObject {
    Q_OBJECT
  public:
    explicit OddsCount(const QDate &today, QObject *parent = nullptr);
    // Does not wait for a count under way: its thread ends on its own.
    ~OddsCount() override;

    // Starts the count, once; later calls do nothing.
    void Start();
    bool Started() const { return FStarted; }
    // Null until counted.
    const TOdds &Odds() const { return FOdds; }

  signals:
    void Counted();

  private:
    QDate FToday;
    bool FStarted = false;
    QFutureWatcher<TOdds> *FCounting = nullptr;
    TOdds FOdds;
};

} // namespace HistoryWindow
