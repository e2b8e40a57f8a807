/*
 * Drives one update as a chain of asynchronous requests through a single Fetcher. Start locks and
 * loads the store and asks for the results page; PageFetched takes the archives' addresses from
 * it; NextArchive and ArchiveFetched then walk KnownArchives() by the index FNext, one request at
 * a time, with FOnPage routing each answer. Accept checks a received archive, against the copy
 * kept when there is one, before Store::Keep. Every path ends in End, which releases the lock and
 * emits Finished.
 */
#include "update/Updater.h"

#include "update/Acceptance.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>

namespace CarluneUpdate {

namespace {

std::chrono::sys_days DaysOf(const QDate &date)
{
    using namespace std::chrono;
    // Converted field by field into a chrono day, the bound ReadArchive holds draws to.
    return sys_days{year(date.year()) / month(unsigned(date.month())) / day(unsigned(date.day()))};
}

QString CancelledText() { return QStringLiteral("mise à jour annulée"); }

// The engine's strings are UTF-8.
QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

QStringList Dates(const std::vector<TArchiveDraw> &draws)
{
    QStringList dates;
    for (const TArchiveDraw &draw : draws)
        dates.append(Text(draw.Date));
    return dates;
}

} // namespace

Updater::Updater(const TArchiveAddresses &addresses, const QString &storeFolder, QObject *parent)
    : QObject(parent), FAddresses(addresses), FStore(storeFolder),
      FFetcher(new Fetcher(addresses.AuthorityFile, this))
{
    // One handler serves both stages: FOnPage says whether the answer is the page's or that of the
    // archive at FNext.
    connect(FFetcher, &Fetcher::Finished, this, [this](const TFetchResult &result) {
        if (FOnPage)
            PageFetched(result);
        else
            ArchiveFetched(result);
    });
    connect(FFetcher, &Fetcher::Progress, this, [this](qint64 received, qint64 total) {
        // Step 0 is the page and archive FNext is step FNext + 1, as Steps() counts them.
        emit Progress(FOnPage ? 0 : int(FNext) + 1, received, total);
    });
}

Updater::~Updater() = default;

void Updater::SetLimits(const TFetchLimits &limits) { FFetcher->SetLimits(limits); }

int Updater::Steps() { return int(KnownArchives().size()) + 1; }

void Updater::Cancel()
{
    // Ignored when no update runs or a cancel is already under way, so Abort is called at most
    // once per update.
    if (!FRunning || FCancelled)
        return;
    // Set before Abort, since Finished may arrive from within Abort and both handlers test
    // FCancelled first.
    FCancelled = true;
    // The fetcher's Finished follows, and ends the update.
    FFetcher->Abort();
}

void Updater::Start()
{
    Q_ASSERT(!FRunning);
    FRunning = true;
    FCancelled = false;
    FReport = {};
    FNext = 0;
    FUrls.clear();
    // Problems known before any request end the update at once, Finished emitted from within
    // Start; the lock is not taken yet, and End's Unlock then does nothing.
    if (!FAddresses.Problem.isEmpty())
        return End(FAddresses.Problem);
    if (!FFetcher->AuthorityProblem().isEmpty())
        return End(FFetcher->AuthorityProblem());
    // No wait: an update running in another program ends this one at once.
    if (!FStore.Lock())
        return End(FStore.Error());
    // Loaded after the lock, so no other program changes the index during this update.
    FStore.Load();
    FOnPage = true;
    emit Progress(0, 0, -1);
    FFetcher->Get(FAddresses.Page);
}

void Updater::PageFetched(const TFetchResult &result)
{
    FOnPage = false;
    if (FCancelled)
        return End(CancelledText());
    // The page is asked without validators, so only a body is usable; NotModified ends the update
    // as Failed does.
    if (result.Outcome != TFetchResult::TOutcome::Body)
        return End(QStringLiteral("la page des résultats est illisible : %1").arg(result.Error));
    const QList<QUrl> links = ArchiveLinks(result.Body, result.Url, FAddresses.AcceptedOrigins);
    // Starts from the configured addresses and replaces each one the page links to. Example: with
    // three known archives and a link to the second only, FUrls holds configured, linked,
    // configured, and known is 1.
    FUrls = FAddresses.Archives;
    int known = 0;
    for (const QUrl &link : links) {
        // A link to no known archive gives a negative index and is skipped.
        if (const qsizetype index = KnownArchiveOf(link); index >= 0) {
            FUrls[index] = link;
            ++known;
        }
    }
    // A page that lists none of the archives has changed its shape, or is
    // no results page: nothing is asked on its word.
    if (known == 0)
        return End(QStringLiteral("la page des résultats %1 ne donne aucune archive des tirages")
                       .arg(result.Url.toDisplayString()));
    NextArchive();
}

void Updater::NextArchive()
{
    const QList<TKnownArchive> &archives = KnownArchives();
    // Closed archives already intact are reported Kept without a request; the first archive
    // needing a request returns here, and ArchiveFetched comes back in. Past the last archive, End
    // closes the update.
    while (FNext < archives.size()) {
        const TKnownArchive &known = archives[FNext];
        if (known.Closed && FStore.IsIntact(known.FileName)) {
            FReport.Archives.append({known.FileName, TArchiveReport::TOutcome::Kept, {}, {}});
            ++FNext;
            continue;
        }
        TValidators kept;
        // Validators go only with an intact copy, so a damaged or missing one is fetched whole
        // rather than answered with 304.
        if (FStore.IsIntact(known.FileName)) {
            const TStoreEntry entry = FStore.Entry(known.FileName);
            kept = {entry.ETag, entry.LastModified};
        }
        emit Progress(int(FNext) + 1, 0, -1);
        FFetcher->Get(FUrls[FNext], kept);
        return;
    }
    End();
}

void Updater::ArchiveFetched(const TFetchResult &result)
{
    // The cancelled request's answer is not reported; archives handled before it stay in the
    // report and in the store.
    if (FCancelled)
        return End(CancelledText());
    // FNext still names the archive just asked; it is only advanced below.
    const TKnownArchive &known = KnownArchives()[FNext];
    TArchiveReport archive{known.FileName, TArchiveReport::TOutcome::Failed, {}, {}};
    switch (result.Outcome) {
    case TFetchResult::TOutcome::Failed:
        archive.Reason = result.Error;
        break;
    case TFetchResult::TOutcome::NotModified: {
        TStoreEntry entry = FStore.Entry(known.FileName);
        entry.LastCheck = QDateTime::currentDateTimeUtc();
        // Only LastCheck changes; the file and its checksum stay as they were.
        FStore.Touch(known.FileName, entry);
        archive.Outcome = TArchiveReport::TOutcome::Unchanged;
        break;
    }
    case TFetchResult::TOutcome::Body:
        Accept(result, archive);
        break;
    }
    // Only Accept fills NewDraws, so archives Kept, Unchanged by 304 or Failed add nothing.
    FReport.NewDraws += archive.NewDraws;
    FReport.Archives.append(archive);
    ++FNext;
    NextArchive();
}

void Updater::Accept(const TFetchResult &result, TArchiveReport &archive)
{
    // The date given to SetToday when it is valid, the local date otherwise.
    const std::chrono::sys_days today = DaysOf(FToday.isValid() ? FToday : QDate::currentDate());
    // Refused until the end, so every early return leaves the archive refused with its Reason.
    archive.Outcome = TArchiveReport::TOutcome::Refused;
    // The body is read from a file beside the store's, as the engine reads.
    QTemporaryFile body(QDir(FStore.Folder()).filePath(QStringLiteral("received-XXXXXX.zip")));
    // Flushed so ReadArchive, which opens the file by name, sees every byte.
    if (!body.open() || body.write(result.Body) != result.Body.size() || !body.flush()) {
        archive.Reason =
            QStringLiteral("impossible d'écrire l'archive reçue : %1").arg(body.errorString());
        return;
    }
    auto fresh = ReadArchive(QDir::toNativeSeparators(body.fileName()).toStdString(), today);
    if (const auto *refusal = std::get_if<TArchiveRefusal>(&fresh)) {
        archive.Reason = QStringLiteral("%1 refusée : %2")
                             .arg(result.Url.toDisplayString(), Text(refusal->Reason));
        return;
    }
    const TArchiveContent &content = std::get<TArchiveContent>(fresh);
    std::vector<TArchiveDraw> added = content.Draws;
    // The received archive is compared with the kept copy only when that copy is intact and
    // readable; otherwise added stays every draw received.
    if (FStore.IsIntact(archive.FileName)) {
        auto kept = ReadArchive(FStore.PathOf(archive.FileName).toStdString(), today);
        if (const auto *keptContent = std::get_if<TArchiveContent>(&kept)) {
            if (auto refusal = CompareWithKept(*keptContent, content, added)) {
                archive.Reason = QStringLiteral("%1 refusée : %2")
                                     .arg(result.Url.toDisplayString(), Text(refusal->Reason));
                return;
            }
        }
    }
    TStoreEntry entry;
    entry.Url = result.Url;
    entry.ETag = result.Validators.ETag;
    entry.LastModified = result.Validators.LastModified;
    // The entry describes the whole archive received, not only its new draws.
    entry.Draws = int(content.Draws.size());
    entry.LastDraw = Text(content.Draws.back().Date);
    entry.LastCheck = QDateTime::currentDateTimeUtc();
    // On failure the store's Error becomes the reason, and the copy kept before is left as it was.
    if (!FStore.Keep(archive.FileName, result.Body, entry)) {
        archive.Reason = FStore.Error();
        return;
    }
    // An archive kept with no new draw is Unchanged, e.g. a file published again with the same
    // draws.
    archive.Outcome =
        added.empty() ? TArchiveReport::TOutcome::Unchanged : TArchiveReport::TOutcome::Updated;
    archive.NewDraws = Dates(added);
}

void Updater::End(const QString &error)
{
    // The lock is released before Finished reaches the programs; this does nothing when it was
    // never taken.
    FStore.Unlock();
    FReport.Error = error;
    FReport.Cancelled = FCancelled;
    // Ok needs both no error that stopped the update and no archive Refused or Failed.
    FReport.Ok = error.isEmpty();
    for (const TArchiveReport &archive : FReport.Archives)
        if (archive.Outcome == TArchiveReport::TOutcome::Refused ||
            archive.Outcome == TArchiveReport::TOutcome::Failed)
            FReport.Ok = false;
    // Cleared before the emit, so a Finished handler may call Start again without tripping its
    // assertion.
    FRunning = false;
    emit Finished(FReport);
}

} // namespace CarluneUpdate
