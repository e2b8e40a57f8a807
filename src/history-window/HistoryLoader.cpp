#include "history-window/HistoryLoader.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>

#include <optional>

namespace HistoryWindow {

// What a reading tells the loader, in order: its bytes read so far, then,
// last, how it ended.
struct TLoadNews {
    qint64 Read = 0;
    qint64 Total = 0;
    std::optional<HistoryDocument::TLoadResult> Result;
};

namespace {

// In the reading's thread. A reading given up is cancelled through its
// future: the engine stops at its next chunk, and what it reports after
// that is dropped by the promise.
void Read(QPromise<TLoadNews> &promise, const QStringList &paths, const QDate &today)
{
    promise.start();
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto progress = [&](std::int64_t read, std::int64_t total) {
        // The event loop gets a few updates a second, not one a chunk.
        if (sinceShown.elapsed() < 50 && read != total)
            return;
        sinceShown.restart();
        promise.addResult(TLoadNews{read, total, std::nullopt});
    };
    HistoryDocument::TLoadResult result =
        HistoryDocument::Load(paths, today, progress, [&] { return promise.isCanceled(); });
    promise.addResult(TLoadNews{0, 0, std::move(result)});
    promise.finish();
}

} // namespace

HistoryLoader::HistoryLoader(QObject *parent) : QObject(parent)
{
    // Told from the event loop, as a reading's end is.
    FCancelNotice.setSingleShot(true);
    FCancelNotice.setInterval(0);
    connect(&FCancelNotice, &QTimer::timeout, this, &HistoryLoader::Cancelled);
}

HistoryLoader::~HistoryLoader() { GiveUp(); }

void HistoryLoader::GiveUp()
{
    if (FReading == nullptr)
        return;
    // Nothing it reports from now on reaches this loader; the watcher goes
    // from the event loop, as it may be the one emitting.
    FReading->disconnect(this);
    FReading->cancel();
    FReading->deleteLater();
    FReading = nullptr;
}

void HistoryLoader::Start(const QStringList &paths, const QDate &today)
{
    GiveUp();
    FCancelNotice.stop(); // a reading given up just before says nothing
    QPromise<TLoadNews> promise;
    auto *reading = new QFutureWatcher<TLoadNews>(this);
    connect(reading, &QFutureWatcherBase::resultReadyAt, this,
            [this, reading, paths](int index) { Take(reading->resultAt(index), paths); });
    reading->setFuture(promise.future());
    FReading = reading;
    // A thread of its own, not one of a pool: QThreadPool's destructor, the
    // global one's at the program's end too, waits for its threads, and this
    // one may never come back from opening a FIFO with no writer or a file
    // of a hung network folder. Once the thread ends, its object goes. A
    // thread still stuck at the program's end is left running, its object
    // not destroyed (destroying a running QThread aborts the program): the
    // program ends normally, and exit() ends every thread of the process
    // (POSIX, System Interfaces, exit() and _exit()). Opening a FIFO with
    // O_NONBLOCK would not help: its reads would then end at once while it
    // has no writer (POSIX read()), where carlune-check and this window wait
    // for one as cat does.
    QThread *thread = QThread::create(
        [paths, today](QPromise<TLoadNews> promised) { Read(promised, paths, today); },
        std::move(promise));
    thread->setObjectName(QStringLiteral("Lecture")); // its name in ps, top, a debugger
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    emit Started(paths);
    thread->start();
}

void HistoryLoader::Cancel()
{
    if (FReading == nullptr)
        return;
    GiveUp();
    FCancelNotice.start();
}

void HistoryLoader::Take(const TLoadNews &news, const QStringList &paths)
{
    if (!news.Result) {
        emit Progress(news.Read, news.Total);
        return;
    }
    GiveUp(); // ended: the thread goes on its own
    const HistoryDocument::TLoadResult &result = *news.Result;
    if (std::holds_alternative<TCancelled>(result)) {
        emit Cancelled();
        return;
    }
    if (const auto *refusal = std::get_if<TRefusal>(&result)) {
        emit Refused(refusal->File, refusal->Reasons);
        return;
    }
    FDocument = std::get<std::shared_ptr<const HistoryDocument>>(result);
    FPaths = paths;
    emit Loaded();
}

} // namespace HistoryWindow
