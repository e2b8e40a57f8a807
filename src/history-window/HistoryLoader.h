// Opening files off the UI thread: the engine reads them in a thread of its
// own, while the window answers; progress in bytes read of the total, and a
// cancel that keeps what the window showed. A reading given up is not waited
// for: a thread stuck opening a FIFO with no writer, or a file of a hung
// network folder, keeps neither the window nor its end waiting.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

template <typename T> class QFutureWatcher;

namespace HistoryWindow {

struct TLoadNews;

class HistoryLoader : public QObject {
    Q_OBJECT
  public:
    explicit HistoryLoader(QObject *parent = nullptr);
    // Gives up a reading under way, without waiting for its thread.
    ~HistoryLoader() override;

    bool IsLoading() const { return FReading != nullptr; }
    // Starts reading `paths`, dates checked against `today`; a reading under
    // way is given up first, and says nothing more.
    void Start(const QStringList &paths, const QDate &today);
    // Gives up the reading under way: the loader is idle at once, and
    // Cancelled follows from the event loop.
    void Cancel();

    // The document of the last reading that ended with Loaded.
    std::shared_ptr<const HistoryDocument> Document() const { return FDocument; }
    QStringList Paths() const { return FPaths; }

  signals:
    void Started(const QStringList &paths);
    // At most every 50 ms, and once at the end.
    void Progress(qint64 read, qint64 total);
    void Loaded();
    void Refused(const QString &file, const QStringList &reasons);
    void Cancelled();

  private:
    void Take(const TLoadNews &news, const QStringList &paths);
    void GiveUp();

    // The reading under way, watched here; its thread holds the other end.
    QFutureWatcher<TLoadNews> *FReading = nullptr;
    QTimer FCancelNotice;
    std::shared_ptr<const HistoryDocument> FDocument;
    QStringList FPaths;
};

} // namespace HistoryWindow
