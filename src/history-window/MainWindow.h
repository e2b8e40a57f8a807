// The window of the history: a summary at the top, the period, and one tab a
// table (draws, ranks, years, grids, the chart with its figures, the lines
// skipped); files opened from the menu, the command line or a drop, read off
// the UI thread.
#pragma once

#include "history-window/HistoryDocument.h"
#include "history-window/HistoryLoader.h"
#include "history-window/OpeningMemory.h"
#include "history-window/Period.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
class QTabWidget;
class QTableView;

namespace HistoryWindow {

class MoneyChart;
class ReportTableModel;
class UpdateController;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `settings` keeps the recent files and what each archive held; `today`
    // bounds the dates read and sets the quick periods.
    MainWindow(QSettings &settings, const QDate &today, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Reads `paths` off the UI thread; the view changes only if every file
    // reads.
    void Open(const QStringList &paths);
    // The files of the last opening that are still there; false if none.
    // Those gone are named in the status bar, and forgotten.
    bool ReopenLast();
    void SetPeriod(const TPeriod &period);
    TPeriod Period() const { return FPeriod; }

    HistoryLoader &Loader() { return FLoader; }
    // The update of the archives kept, and its menu.
    UpdateController &Updates() { return *FUpdates; }
    std::shared_ptr<const HistoryDocument> Document() const { return FDocument; }

    // The selected rows of the table with the focus, or of the current tab,
    // tab-separated under their headers.
    QString SelectedRowsText() const;
    // Writes the current tab's table as carlune-check --tableur does; the
    // chart's tab writes its table of months. Each export is written whole
    // or not at all, never over a file open here, nor into a folder, a
    // device or a FIFO: empty when written, else the message that says why
    // not, naming the file, in carlune-check's words.
    QString ExportTable(const QString &path) const;
    QString ExportChartSvg(const QString &path) const;
    QString ExportChartPng(const QString &path) const;
    // What the status bar adds once the draws' table is exported: the
    // columns on screen that carlune-check's table has not.
    static QString DrawsExportNote();

  protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void BuildMenus();
    QWidget *BuildPeriodBar();
    QWidget *BuildLoadingBar();
    void MoveTab(int step);
    // Says `text` to screen readers, once the window is active.
    void Say(const QString &text);
    void SayNow();
    QTableView *AddTableTab(const QString &title, const QString &accessibleName);
    // Gives the page at `index` its models, if it has none yet.
    void BuildPage(int index);
    void BuildPages();
    void ShowDocument();
    void Refresh();
    void ShowSummary(const QString &text);
    void FitShownColumns();
    void LoadStarted();
    void LoadProgress(qint64 read, qint64 total);
    void LoadEnded();
    void LoadRefused(const QString &file, const QStringList &reasons);
    void LoadCancelled();
    void RememberOpening();
    // `text` followed by the note pending, which is then gone.
    QString WithNote(const QString &text);
    // Shows `text` in the status bar, with the note pending, and says it.
    void ShowStatus(const QString &text);
    void UpdateRecentMenu();
    void DatesEdited();
    // Asks for the window's activation back once a dialog has closed.
    void WindowBack();
    void OpenFromDialog();
    // The path chosen in a save dialog that proposes `name` in the folder
    // of the last export, or of the file open; empty when none was chosen.
    QString AskExportPath(const QString &title, const QString &filter, const QString &name);
    // Says in the status bar that `path` was written, with `note`; or shows
    // `failure` in a message box.
    void ExportEnded(const QString &path, const QString &failure, const QString &note);
    void ExportFromDialog();
    void ExportChartFromDialog(bool svg);
    void CopySelection() const;
    QTableView *CurrentView() const;
    TTableKind CurrentKind() const;

    QSettings &FSettings; // the folder of the last export; and FMemory's
    OpeningMemory FMemory;
    QDate FToday;
    HistoryLoader FLoader;
    std::shared_ptr<const HistoryDocument> FDocument;
    TNewDraws FNewDraws;
    TPeriod FPeriod;

    QLabel *FSummary = nullptr;
    QDateEdit *FFrom = nullptr;
    QDateEdit *FTo = nullptr;
    QTabWidget *FTabs = nullptr;
    std::array<ReportTableModel *, 5> FModels{};
    std::array<QTableView *, 5> FViews{};
    std::array<bool, 5> FFitted{}; // the columns fitted to the period shown
    bool FPagesPending = true;     // pages without their models until the first paint
    MoneyChart *FChart = nullptr;
    ReportTableModel *FChartModel = nullptr;
    QTableView *FChartView = nullptr;
    QWidget *FLoading = nullptr;
    QProgressBar *FProgress = nullptr;
    QPushButton *FCancelButton = nullptr;
    QLabel *FStatus = nullptr;
    QMenu *FRecentMenu = nullptr;
    QAction *FExportTable = nullptr;
    QAction *FExportSvg = nullptr;
    QAction *FExportPng = nullptr;
    QString FToSay;
    QString FNote; // for the status bar, with the next news there
    UpdateController *FUpdates = nullptr;
};

} // namespace HistoryWindow
