/*
 * Runs the draw-archive updates for the window. It holds actions for updating now, for automatic
 * updates and for notifications, a progress bar in the status bar, and a single-shot timer that
 * Arm sets from NextCheck. Start creates the Updater once and routes its Progress and Finished
 * signals to Progress and Ended. Ended records the outcome in QSettings and words it. When the
 * window shows the store, Ended reopens the kept archives, and FNewsDue, FEndText and FEndReport
 * carry the wording until the loader reports back. FFetched keeps the new draw dates that the news
 * lines come from.
 */
#include "history-window/UpdateController.h"

#include "history-window/MainWindow.h"
#include "history-window/Notifications.h"
#include "update/ArchiveAddresses.h"
#include "update/KeptArchives.h"
#include "update/Schedule.h"
#include "update/Store.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace HistoryWindow {

using namespace CarluneUpdate;

namespace {

// Beside the window's other settings, in a group of their own.
const QString AskedKey = QStringLiteral("mises-a-jour/question-posee");
// Times are stored as ISO text in UTC. FailuresKey counts failures in a row and is reset by a
// success.
const QString AutomaticKey = QStringLiteral("mises-a-jour/apres-chaque-tirage");
const QString NotifyKey = QStringLiteral("mises-a-jour/notifications");
const QString SuccessKey = QStringLiteral("mises-a-jour/dernier-succes");
const QString FailureKey = QStringLiteral("mises-a-jour/dernier-echec");
const QString FailuresKey = QStringLiteral("mises-a-jour/echecs-de-suite");

// The schedule is looked at again at least this often: a machine asleep
// past a check's time finds it due once awake.
constexpr std::chrono::milliseconds LookAgain = std::chrono::hours(1);
// The draws told one by one at most; more since the last update are counted.
constexpr qsizetype MostNewsLines = 5;

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// French digits, then the singular only for exactly 1: 0 and 2 take the plural.
QString Counted(qsizetype count, const QString &one, const QString &many)
{
    return QLocale(QLocale::French).toString(count) + u' ' + (count == 1 ? one : many);
}

QString WinsText(const TDrawNews &news)
{
    // A draw not played counts for nothing; what it would have won is told
    // as such.
    if (!news.Played) {
        // Words a copy marked as played, so the recursion goes one level deep only.
        TDrawNews played = news;
        played.Played = true;
        return QObject::tr("non joué, il aurait donné %1").arg(WinsText(played));
    }
    if (news.WinningGrids == 0)
        return QObject::tr("aucune grille gagnante");
    return Counted(news.WinningGrids, QObject::tr("grille gagnante"),
                   QObject::tr("grilles gagnantes")) +
           QStringLiteral(" : ") +
           (news.Winnings ? HistoryDocument::AmountText(*news.Winnings)
                          : QObject::tr("gains inconnus"));
}

TInstant Now() { return TInstant(std::chrono::seconds(QDateTime::currentSecsSinceEpoch())); }

std::optional<TInstant> InstantOf(const QVariant &value)
{
    // A setting that is missing or unreadable gives an invalid time and so no instant.
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return TInstant(std::chrono::seconds(time.toSecsSinceEpoch()));
}

} // namespace

UpdateController::UpdateController(MainWindow &window, QSettings &settings, QStatusBar *statusBar,
                                   std::function<void(const QString &)> tell)
    : QObject(&window), FWindow(window), FSettings(settings), FTell(std::move(tell)),
      FStoreFolder(DefaultStoreFolder()), FNotifier(new DesktopNotifier(this))
{
    FUpdateNow = new QAction(tr("&Mettre à jour les tirages"), this);
    FUpdateNow->setObjectName(QStringLiteral("MettreAJour"));
    FUpdateNow->setShortcut(QKeySequence(tr("Ctrl+U")));
    connect(FUpdateNow, &QAction::triggered, this, &UpdateController::UpdateNow);

    FAutomatic = new QAction(tr("Mettre à jour &après chaque tirage"), this);
    FAutomatic->setObjectName(QStringLiteral("MiseAJourAutomatique"));
    FAutomatic->setCheckable(true);
    // Automatic updates are off unless saved as on; notifications are on unless saved as off.
    FAutomatic->setChecked(FSettings.value(AutomaticKey, false).toBool());
    // Toggling counts as answering the question, stores the choice, and rearms; Arm stops the
    // timer when automatic updates are off.
    connect(FAutomatic, &QAction::toggled, this, [this](bool on) {
        FSettings.setValue(AskedKey, true);
        FSettings.setValue(AutomaticKey, on);
        Arm();
    });

    FNotify = new QAction(tr("&Notifier le résultat des nouveaux tirages"), this);
    FNotify->setObjectName(QStringLiteral("Notifications"));
    FNotify->setCheckable(true);
    FNotify->setChecked(FSettings.value(NotifyKey, true).toBool());
    connect(FNotify, &QAction::toggled, this,
            [this](bool on) { FSettings.setValue(NotifyKey, on); });

    // In the status bar, beside the window's news; its state is told in
    // words as it starts and ends, since Orca leaves a status bar's progress
    // bars unspoken.
    FBar = new QWidget(statusBar);
    FBar->setObjectName(QStringLiteral("MiseAJour"));
    FBar->setAccessibleName(tr("Mise à jour des tirages"));
    auto *row = new QHBoxLayout(FBar);
    row->setContentsMargins(0, 0, 0, 0);
    FProgress = new QProgressBar(FBar);
    FProgress->setObjectName(QStringLiteral("ProgressionMiseAJour"));
    FProgress->setAccessibleName(tr("Mise à jour des tirages"));
    // Each step owns 1000 units of the bar, and Progress fills them.
    FProgress->setRange(0, Updater::Steps() * 1000);
    FProgress->setMinimumWidth(220);
    FCancel = new QPushButton(tr("Annuler la mise à jour"), FBar);
    FCancel->setObjectName(QStringLiteral("AnnulerMiseAJour"));
    connect(FCancel, &QPushButton::clicked, this, &UpdateController::Cancel);
    row->addWidget(FProgress);
    row->addWidget(FCancel);
    statusBar->addPermanentWidget(FBar);
    FBar->hide();

    FSchedule.setSingleShot(true);
    // Arm caps the wait at LookAgain, so a timeout can come before the check is due. The update
    // starts only if it is due now and none is running; otherwise the timer is set again.
    connect(&FSchedule, &QTimer::timeout, this, [this] {
        if (!IsRunning() && NextCheck({InstantOf(FSettings.value(SuccessKey)),
                                       InstantOf(FSettings.value(FailureKey)),
                                       FSettings.value(FailuresKey, 0u).toUInt()},
                                      Now()) <= Now())
            Start();
        else
            Arm();
    });
    connect(&FWindow.Loader(), &HistoryLoader::Loaded, this, &UpdateController::Loaded);
    // The store not read again: the update's words all the same.
    const auto unread = [this] {
        if (!FNewsDue)
            return;
        FNewsDue = false;
        FTell(FEndText);
        emit Finished(FEndReport);
    };
    connect(&FWindow.Loader(), &HistoryLoader::Cancelled, this, unread);
    connect(&FWindow.Loader(), &HistoryLoader::Refused, this, unread);
}

UpdateController::~UpdateController() = default;

std::vector<TStoreEntry> UpdateController::Kept(QStringList *paths) const
{
    std::vector<TStoreEntry> entries;
    // Gives nothing without a store folder. Only intact archives count, in KnownArchives' order,
    // and paths are filled in step with the entries.
    if (FStoreFolder.isEmpty() || !QFileInfo(FStoreFolder).isDir())
        return entries;
    Store store(FStoreFolder);
    store.Load();
    for (const TKnownArchive &archive : KnownArchives())
        if (store.IsIntact(archive.FileName)) {
            entries.push_back(store.Entry(archive.FileName));
            if (paths != nullptr)
                paths->push_back(store.PathOf(archive.FileName));
        }
    return entries;
}

QStringList UpdateController::KeptArchives() const
{
    QStringList paths;
    Kept(&paths);
    return paths;
}

QDate UpdateController::LastKeptDraw() const
{
    QDate last;
    for (const TStoreEntry &entry : Kept()) {
        const QDate date = QDate::fromString(entry.LastDraw, DateFormat);
        // Dates that fail dd/MM/yyyy are skipped and the latest is kept; the result is an invalid
        // QDate when none is found.
        if (date.isValid() && (!last.isValid() || date > last))
            last = date;
    }
    return last;
}

bool UpdateController::OpenKept()
{
    const QStringList kept = KeptArchives();
    if (kept.isEmpty())
        return false;
    FWindow.Open(kept);
    return true;
}

bool UpdateController::ShowsTheStore() const
{
    const auto document = FWindow.Document();
    // With no document open, the window counts as showing the store, so kept archives may be
    // opened. Otherwise every file must lie directly in the store folder.
    if (!document)
        return true;
    const QString folder = QFileInfo(FStoreFolder).absoluteFilePath();
    const QStringList paths = document->Paths();
    return std::all_of(paths.begin(), paths.end(), [&](const QString &path) {
        return QFileInfo(path).absolutePath() == folder;
    });
}

void UpdateController::StartUp(bool mayAsk)
{
    // The question is asked only once, and only if nothing is kept yet. The zero timer opens it
    // once control returns to the event loop.
    if (mayAsk && !FSettings.value(AskedKey, false).toBool() && KeptArchives().isEmpty())
        QTimer::singleShot(0, this, &UpdateController::Ask);
    else
        Arm();
}

void UpdateController::Ask()
{
    // Opened rather than run in an event loop of its own: the window goes on
    // answering, and the program's end closes the box, unanswered.
    auto *box = new QMessageBox(QMessageBox::Question, FWindow.windowTitle(),
                                tr("Mettre à jour les tirages après chaque tirage ?"),
                                QMessageBox::NoButton, &FWindow);
    box->setObjectName(QStringLiteral("QuestionMiseAJour"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(
        tr("Carlune peut télécharger maintenant les archives des tirages publiées par la FDJ, "
           "puis les mettre à jour après chaque tirage, le mardi et le vendredi soir. Seules "
           "les archives sont demandées ; rien d'autre n'est envoyé. Ce choix se change au "
           "menu Mises à jour."));
    QPushButton *yes = box->addButton(tr("&Oui, mettre à jour"), QMessageBox::YesRole);
    QPushButton *no = box->addButton(tr("&Non"), QMessageBox::NoRole);
    // Nothing is fetched unless asked: Enter and Escape both say no.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    connect(box, &QMessageBox::buttonClicked, this, [this, yes](QAbstractButton *button) {
        const bool agreed = button == yes;
        FSettings.setValue(AskedKey, true);
        {
            // The signal is blocked so the toggled handler does not also run. The settings and Arm
            // are handled just below instead.
            const QSignalBlocker blocker(FAutomatic);
            FAutomatic->setChecked(agreed);
        }
        FSettings.setValue(AutomaticKey, agreed);
        FWindow.activateWindow();
        if (agreed)
            UpdateNow();
        else
            Arm();
    });
    box->open();
}

void UpdateController::Arm()
{
    FSchedule.stop();
    // The timer is stopped first, so a stale timeout cannot start an update after automatic
    // updates are turned off.
    if (!FAutomatic->isChecked() || IsRunning())
        return;
    const TInstant now = Now();
    const TInstant due =
        NextCheck({InstantOf(FSettings.value(SuccessKey)), InstantOf(FSettings.value(FailureKey)),
                   FSettings.value(FailuresKey, 0u).toUInt()},
                  now);
    // The wait runs from zero to one hour: a due time in the past fires at once, and a check three
    // days off is looked at again after an hour.
    const auto wait = std::clamp<std::chrono::milliseconds>(due - now, {}, LookAgain);
    FSchedule.start(wait);
}

void UpdateController::RecordCheck(bool success)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (success) {
        FSettings.setValue(SuccessKey, now);
        // A success clears the failure time and the count; a failure adds one to the count, which
        // NextCheck reads.
        FSettings.remove(FailureKey);
        FSettings.setValue(FailuresKey, 0u);
    } else {
        FSettings.setValue(FailureKey, now);
        FSettings.setValue(FailuresKey, FSettings.value(FailuresKey, 0u).toUInt() + 1);
    }
}

void UpdateController::UpdateNow()
{
    // Asking by hand counts as answering, so StartUp will not ask later.
    FSettings.setValue(AskedKey, true);
    Start();
}

void UpdateController::Start()
{
    if (IsRunning())
        return;
    FSchedule.stop();
    // The Updater is created on first use and reused after that, so its signals are connected only
    // once.
    if (FUpdater == nullptr) {
        FUpdater = new Updater(ArchiveAddresses(), FStoreFolder, this);
        connect(FUpdater, &Updater::Progress, this, &UpdateController::Progress);
        connect(FUpdater, &Updater::Finished, this, &UpdateController::Ended);
    }
    // With no draw kept before, the first download's draws are not treated as news.
    FKeptBefore = LastKeptDraw().isValid();
    FUpdateNow->setEnabled(false);
    FProgress->setValue(0);
    FProgress->setFormat(tr("Page des résultats : %p %"));
    FBar->show();
    FTell(tr("Mise à jour des tirages en cours…"));
    FUpdater->Start();
}

void UpdateController::Cancel()
{
    if (FUpdater != nullptr)
        FUpdater->Cancel();
}

void UpdateController::Progress(int step, qint64 received, qint64 total)
{
    // The fraction of the current step scaled to 1000, with an unknown total counting as 0. Step 2
    // at 300 of 1200 bytes gives 2250. Step 0 is the results page, and archives are numbered from
    // 1 out of Steps() − 1.
    const int within = total > 0 ? static_cast<int>(std::min(received, total) * 1000 / total) : 0;
    FProgress->setValue(step * 1000 + within);
    FProgress->setFormat(step == 0
                             ? tr("Page des résultats : %p %")
                             : tr("Archive %1 sur %2 : %p %").arg(step).arg(Updater::Steps() - 1));
}

QString UpdateController::KeptText() const
{
    const QDate last = LastKeptDraw();
    if (!last.isValid())
        return tr("Aucun tirage n'est gardé pour l'instant.");
    return tr("Les tirages gardés s'arrêtent à celui du %1.").arg(last.toString(DateFormat));
}

void UpdateController::Ended(const TUpdateReport &report)
{
    FBar->hide();
    FUpdateNow->setEnabled(true);
    // A cancelled update leaves the schedule's record as it was.
    if (!report.Cancelled)
        RecordCheck(report.Ok);
    FFetched.clear();
    if (FKeptBefore)
        for (const QString &text : report.NewDraws)
            if (const QDate date = QDate::fromString(text, DateFormat); date.isValid())
                FFetched.push_back(date);
    // Sorted so that the last MostNewsLines dates are the latest ones.
    std::sort(FFetched.begin(), FFetched.end());

    QString text;
    if (report.Cancelled) {
        text = tr("Mise à jour annulée.") + u' ' + KeptText();
    } else if (!report.Ok) {
        // The reason is the report's own error, or else the first archive that gives one.
        QString reason = report.Error;
        for (const TArchiveReport &archive : report.Archives)
            if (reason.isEmpty() && !archive.Reason.isEmpty())
                reason = archive.Reason;
        text = tr("La mise à jour a échoué : %1.").arg(reason) + u' ' + KeptText();
    } else if (report.NewDraws.isEmpty()) {
        text = tr("Mise à jour terminée : aucun nouveau tirage.") + u' ' + KeptText();
    } else if (!FKeptBefore) {
        text = tr("Mise à jour terminée : %1 gardés.")
                   .arg(Counted(report.NewDraws.size(), tr("tirage"), tr("tirages")));
    } else {
        text =
            tr("Mise à jour terminée : %1.")
                .arg(Counted(report.NewDraws.size(), tr("nouveau tirage"), tr("nouveaux tirages")));
    }
    // Rearms after the check is recorded, so the next due time counts from it.
    Arm();
    // OpenKept runs only when there are new draws and the window shows the store. If it opens
    // files, the wording waits for Loaded; otherwise it is told now.
    if (!report.NewDraws.isEmpty() && ShowsTheStore() && OpenKept()) {
        // Told once the window shows them, with their news.
        FNewsDue = true;
        FEndText = text;
        FEndReport = report;
        return;
    }
    FTell(text);
    emit Finished(report);
}

void UpdateController::Loaded()
{
    if (!FNewsDue)
        return;
    FNewsDue = false;
    const auto document = FWindow.Document();
    QList<TDrawNews> news;
    for (const QDate &date : FFetched)
        if (const auto one = document->DrawNews(date, FWindow.Played()))
            news.push_back(*one);
    QString text = FEndText;
    // Only the last MostNewsLines draws are told: with 8 news items, indices 3 to 7.
    const qsizetype first = std::max<qsizetype>(0, news.size() - MostNewsLines);
    for (qsizetype i = first; i < news.size(); ++i)
        text += u' ' + NewsLine(news[i]);
    FTell(text);
    Notify(news);
    emit Finished(FEndReport);
}

QString UpdateController::NewsLine(const TDrawNews &news) const
{
    QString line =
        tr("Nouveau tirage du %1 : %2").arg(news.Date.toString(DateFormat), WinsText(news));
    // A claim date is added only for a played draw with winning grids and a valid date.
    if (news.Played && news.WinningGrids > 0 && news.ClaimBy.isValid())
        line += tr(", gains à réclamer au plus tard le %1").arg(news.ClaimBy.toString(DateFormat));
    return line + u'.';
}

QString UpdateController::WithNews(const QString &summary, const HistoryDocument &document) const
{
    QStringList lines{summary};
    // The same window of latest dates as Loaded, for a summary built from a given document.
    const qsizetype first = std::max<qsizetype>(0, FFetched.size() - MostNewsLines);
    for (qsizetype i = first; i < FFetched.size(); ++i)
        if (const auto news = document.DrawNews(FFetched[i], FWindow.Played()))
            lines.push_back(NewsLine(*news));
    return lines.join(u'\n');
}

void UpdateController::Notify(const QList<TDrawNews> &news)
{
    // Notifies only when there is news, notifications are on, and the window is not the active
    // one.
    if (news.isEmpty() || !FNotify->isChecked() || FWindow.isActiveWindow())
        return;
    if (news.size() == 1) {
        QString body = WinsText(news.front());
        // WinsText starts in lower case, so the notification body gets its first letter raised.
        body[0] = body[0].toUpper();
        FNotifier->Show(tr("Tirage du %1").arg(news.front().Date.toString(DateFormat)), body);
        return;
    }
    QStringList lines;
    for (const TDrawNews &one : news)
        lines.push_back(one.Date.toString(DateFormat) + QStringLiteral(" : ") + WinsText(one));
    FNotifier->Show(Counted(news.size(), tr("nouveau tirage"), tr("nouveaux tirages")),
                    lines.join(u'\n'));
}

} // namespace HistoryWindow
