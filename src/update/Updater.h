// One update of the archives kept: the results page read for the archives'
// addresses, then each archive in turn; a closed period's archive fetched
// once and kept, the current period's asked again, conditionally. Each is
// checked (Acceptance.h) before it is kept (Store.h); what was refused
// leaves the copy kept as it was. The report says what changed, for the
// programs to tell.
#pragma once

#include "update/ArchiveAddresses.h"
#include "update/Fetcher.h"
#include "update/Store.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace CarluneUpdate {

struct TArchiveReport {
    enum class TOutcome {
        Kept,      // a closed period's archive kept: not asked
        Unchanged, // asked, nothing new (304, or the same draws)
        Updated,   // a new copy kept
        Refused,   // a copy received but not kept; Reason says why
        Failed,    // nothing received; Reason says why
    };
    QString FileName;
    TOutcome Outcome = TOutcome::Failed;
    QString Reason;       // in French
    QStringList NewDraws; // dd/mm/yyyy, by date
};

struct TUpdateReport {
    bool Ok = false;        // every archive kept, unchanged or updated
    bool Cancelled = false; // Cancel() ended it; Error says so
    QString Error;          // what stopped the whole update, in French
    QList<TArchiveReport> Archives;
    QStringList NewDraws; // of every archive, by date within each
};

class Updater : public QObject {
    Q_OBJECT
  public:
    Updater(const TArchiveAddresses &addresses, const QString &storeFolder,
            QObject *parent = nullptr);
    ~Updater() override;

    // The date the archives' draws are held to (none later); today by default.
    void SetToday(const QDate &today) { FToday = today; }
    void SetLimits(const TFetchLimits &limits);

    // Starts the update; Finished follows, once.
    void Start();
    bool IsRunning() const { return FRunning; }
    // Ends the update under way: the request under way is aborted, what was
    // kept before it stays, and Finished follows, Cancelled set (from within
    // Cancel when the request ends at once).
    void Cancel();

    // The update's steps: the page, then each archive.
    static int Steps();

  signals:
    // Step `step` of Steps() under way (0 the page), `received` bytes of its
    // answer's `total` (-1 when not announced).
    void Progress(int step, qint64 received, qint64 total);
    void Finished(const CarluneUpdate::TUpdateReport &report);

  private:
    void PageFetched(const TFetchResult &result);
    void NextArchive();
    void ArchiveFetched(const TFetchResult &result);
    void Accept(const TFetchResult &result, TArchiveReport &archive);
    void End(const QString &error = {});

    TArchiveAddresses FAddresses;
    Store FStore;
    Fetcher *FFetcher;
    QDate FToday;
    bool FRunning = false;
    bool FOnPage = false;
    bool FCancelled = false;
    QList<QUrl> FUrls; // of each known archive, this time
    qsizetype FNext = 0;
    TUpdateReport FReport;
};

} // namespace CarluneUpdate
