/*
 * Counts the odds of every period once, on a thread of its own, and delivers them on the object's
 * thread through a future watcher. Start sets FStarted before anything else, so every later call
 * returns at once. When the watcher finishes, the result goes into FOdds, the watcher is dropped
 * and Counted is emitted.
 */
#include "history-window/OddsCount.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThread>

#include <chrono>

namespace HistoryWindow {

OddsCount::OddsCount(const QDate &today, QObject *parent) : QObject(parent), FToday(today) {}

OddsCount::~OddsCount() = default;

void OddsCount::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    QPromise<TOdds> promise;
    FCounting = new QFutureWatcher<TOdds>(this);
    connect(FCounting, &QFutureWatcherBase::finished, this, [this] {
        FOdds = FCounting->result();
        FCounting->deleteLater();
        FCounting = nullptr;
        emit Counted();
    });
    FCounting->setFuture(promise.future());
    // Converts the QDate to a chrono day, which the engine's count takes.
    const std::chrono::sys_days today(std::chrono::year(FToday.year()) /
                                      std::chrono::month(static_cast<unsigned>(FToday.month())) /
                                      std::chrono::day(static_cast<unsigned>(FToday.day())));
    // A thread of its own, as the loader's: the count takes under a second
    // on three cores, and the window's end never waits for it.
    QThread *thread = QThread::create(
        [today](QPromise<TOdds> promised) {
            promised.start();
            promised.addResult(std::make_shared<const std::vector<CarluneHistory::TPeriodOdds>>(
                CarluneHistory::CountEveryPeriodOdds(today, std::nullopt)));
            promised.finish();
        },
        std::move(promise));
    thread->setObjectName(QStringLiteral("Chances"));
    // The thread deletes itself once it ends, so nothing here joins it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace HistoryWindow
