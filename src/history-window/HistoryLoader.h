// Opening files off the UI thread: the engine reads them in a thread of its
// own, while the window answers; progress in bytes read of the total, and a
// cancel that keeps what the window showed.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

namespace HistoryWindow {

class HistoryLoader : public QObject {
    Q_OBJECT
  public:
    explicit HistoryLoader(QObject *parent = nullptr);
    // Cancels a reading under way and waits for its end.
    ~HistoryLoader() override;

    bool IsLoading() const { return FThread != nullptr; }
    // Starts reading `paths`, dates checked against `today`; a reading under
    // way is cancelled first.
    void Start(const QStringList &paths, const QDate &today);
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
    void Finish(HistoryDocument::TLoadResult result, const QStringList &paths);
    void StopThread();

    QThread *FThread = nullptr;
    std::shared_ptr<std::atomic<bool>> FCancel;
    std::shared_ptr<const HistoryDocument> FDocument;
    QStringList FPaths;
};

} // namespace HistoryWindow
