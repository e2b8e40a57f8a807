#include "history-window/HistoryLoader.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace HistoryWindow {

HistoryLoader::HistoryLoader(QObject *parent) : QObject(parent) {}

HistoryLoader::~HistoryLoader() { StopThread(); }

void HistoryLoader::StopThread()
{
    if (FThread == nullptr)
        return;
    FCancel->store(true);
    FThread->wait();
    delete FThread;
    FThread = nullptr;
}

void HistoryLoader::Start(const QStringList &paths, const QDate &today)
{
    StopThread();
    FCancel = std::make_shared<std::atomic<bool>>(false);
    emit Started(paths);
    QPointer<HistoryLoader> self(this);
    const std::shared_ptr<std::atomic<bool>> cancel = FCancel;
    FThread = QThread::create([self, cancel, paths, today] {
        QElapsedTimer sinceShown;
        sinceShown.start();
        const auto progress = [&](std::int64_t read, std::int64_t total) {
            // The event loop gets a few updates a second, not one a chunk.
            if (sinceShown.elapsed() < 50 && read != total)
                return;
            sinceShown.restart();
            QMetaObject::invokeMethod(
                self.data(),
                [self, cancel, read, total] {
                    if (self && !cancel->load())
                        emit self->Progress(read, total);
                },
                Qt::QueuedConnection);
        };
        HistoryDocument::TLoadResult result =
            HistoryDocument::Load(paths, today, progress, *cancel);
        QMetaObject::invokeMethod(
            self.data(),
            [self, cancel, paths, result = std::move(result)]() mutable {
                // A reading replaced by a newer one says nothing.
                if (self && self->FCancel == cancel)
                    self->Finish(std::move(result), paths);
            },
            Qt::QueuedConnection);
    });
    FThread->start();
}

void HistoryLoader::Cancel()
{
    if (FThread != nullptr)
        FCancel->store(true);
}

void HistoryLoader::Finish(HistoryDocument::TLoadResult result, const QStringList &paths)
{
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    if (FCancel->load() || std::holds_alternative<TCancelled>(result)) {
        emit Cancelled();
        return;
    }
    if (const auto *refusal = std::get_if<TRefusal>(&result)) {
        emit Refused(refusal->File, refusal->Reasons);
        return;
    }
    FDocument = std::get<std::shared_ptr<const HistoryDocument>>(std::move(result));
    FPaths = paths;
    emit Loaded();
}

} // namespace HistoryWindow
