// The window's side of the update of the operator's archives
// (update/Updater.h): the question asked once whether to update after each
// draw, the menu's items, the progress and its cancel, the words of the end
// or the failure, the news of each draw fetched in the summary, and the
// desktop's notification when the window is not in front. Nothing reaches
// the network until the player has said yes: an update starts from the menu,
// or from the schedule once the player chose it.
#pragma once

#include "history-window/HistoryDocument.h"
#include "update/Updater.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;
class QProgressBar;
class QPushButton;
class QSettings;
class QStatusBar;
class QWidget;

namespace HistoryWindow {

class DesktopNotifier;
class MainWindow;

class UpdateController : public QObject {
    Q_OBJECT
  public:
    // `tell` shows a text in the window's status bar and says it to screen
    // readers. The store is the one carlune-check and its timer keep
    // (DefaultStoreFolder) until SetStoreFolder.
    UpdateController(MainWindow &window, QSettings &settings, QStatusBar *statusBar,
                     std::function<void(const QString &)> tell);
    ~UpdateController() override;

    void SetStoreFolder(const QString &folder) { FStoreFolder = folder; }
    const QString &StoreFolder() const { return FStoreFolder; }

    // The archives kept whole, oldest first; empty when none is.
    QStringList KeptArchives() const;
    // The last draw kept; invalid when none is.
    QDate LastKeptDraw() const;
    // Opens the archives kept, every draw since 2004; false when none is.
    bool OpenKept();

    // At the program's start, once its window is shown: the question, asked
    // once, when `mayAsk` (no file was asked on the command line) and no
    // archive is kept yet; else the automatic update, if chosen, when due.
    void StartUp(bool mayAsk);
    // Asks whether to update after each draw; yes updates at once.
    void Ask();
    void UpdateNow();
    void Cancel();
    bool IsRunning() const { return FUpdater != nullptr && FUpdater->IsRunning(); }

    QAction *UpdateAction() const { return FUpdateNow; }
    QAction *AutomaticAction() const { return FAutomatic; }
    QAction *NotifyAction() const { return FNotify; }
    DesktopNotifier &Notifier() const { return *FNotifier; }

    // `summary` followed by a line for each draw the last update fetched that
    // `document` holds: its date, what the grids won, the claim's last day.
    QString WithNews(const QString &summary, const HistoryDocument &document) const;

  signals:
    // The update's end, once its words are shown.
    void Finished(const CarluneUpdate::TUpdateReport &report);

  private:
    // The index's entries of the archives kept whole, oldest first, and
    // their paths in `paths`.
    std::vector<CarluneUpdate::TStoreEntry> Kept(QStringList *paths = nullptr) const;
    void Start();
    void Progress(int step, qint64 received, qint64 total);
    void Ended(const CarluneUpdate::TUpdateReport &report);
    void Loaded();
    void Arm();
    void RecordCheck(bool success);
    QString KeptText() const;
    QString NewsLine(const TDrawNews &news) const;
    void Notify(const QList<TDrawNews> &news);
    bool ShowsTheStore() const;

    MainWindow &FWindow;
    QSettings &FSettings;
    std::function<void(const QString &)> FTell;
    QString FStoreFolder;
    CarluneUpdate::Updater *FUpdater = nullptr;
    DesktopNotifier *FNotifier;
    QTimer FSchedule;
    QAction *FUpdateNow;
    QAction *FAutomatic;
    QAction *FNotify;
    QWidget *FBar;
    QProgressBar *FProgress;
    QPushButton *FCancel;
    QList<QDate> FFetched;    // by the last update, over archives kept before it
    bool FKeptBefore = false; // archives were kept when the update started
    bool FNewsDue = false;    // the store reopened for the last update's news
    QString FEndText;         // told once the store is read again
    CarluneUpdate::TUpdateReport FEndReport;
};

} // namespace HistoryWindow
