// The window of the history: a summary at the top, the period, and one tab a
// table (draws, ranks, years, grids, the chart with its figures, the chances,
// the lines skipped); files opened from the menu, the command line or a drop, read off
// the UI thread.
#pragma once

#include "history-window/Announcements.h"
#include "history-window/Exports.h"
#include "history-window/HistoryDocument.h"
#include "history-window/HistoryLoader.h"
#include "history-window/OddsCount.h"
#include "history-window/Period.h"
#include "history-window/PeriodBar.h"
#include "history-window/ReadingSession.h"
#include "history-window/RecentFiles.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QSettings;
class QTabWidget;
class QTableView;

namespace HistoryWindow {

class MoneyChart;
class ReportTableModel;
class SummaryLabel;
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
    // The draws the player played, kept in the settings: every figure counts
    // them only, at once.
    void SetPlayed(const CarluneHistory::TPlayedDraws &played);
    const CarluneHistory::TPlayedDraws &Played() const { return FPlayed; }

    HistoryLoader &Loader() { return FReading.Loader(); }
    // The update of the archives kept, and its menu.
    UpdateController &Updates() { return *FUpdates; }
    std::shared_ptr<const HistoryDocument> Document() const { return FDocument; }
    // The odds the tab of chances shows, counted the first time it is shown.
    OddsCount &Odds() { return FOdds; }

    // The selected rows of the table with the focus, or of the current tab,
    // tab-separated under their headers.
    QString SelectedRowsText() const;
    // Writes the current tab's table as carlune-check --tableur does; the
    // chart's tab writes its table of months. Each export is written whole
    // or not at all, never over a file open here, nor into a folder, a
    // device or a FIFO: empty when written, else the message that says why
    // not, naming the file, in carlune-check's words (Exports).
    QString ExportTable(const QString &path) const;
    QString ExportChartSvg(const QString &path) const;
    QString ExportChartPng(const QString &path) const;
    // What the status bar adds once the draws' table is exported: the
    // columns on screen that carlune-check's table has not.
    static QString DrawsExportNote() { return Exports::DrawsNote(); }

  protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // The menus and their actions, all built here: the actions of a new
    // part join them here.
    void BuildMenus();
    void MoveTab(int step);
    // Gives the page at `index` its models, if it has none yet.
    void BuildPage(int index);
    void BuildPages();
    // Every file read: the reading's document shown over its whole history.
    void ShowRead();
    void ShowDocument();
    void Refresh();
    // The tab of chances over the period shown, once the odds are counted.
    void RefreshChances();
    bool ChancesShown() const;
    // The summary's text for the period shown, composed here: a line the
    // window adds to the document's joins it here.
    QString SummaryText() const;
    void FitShownColumns();
    void ChoosePlayed();
    void CopySelection() const;
    QTableView *CurrentView() const;
    bool ChartShown() const;
    // The table that the current tab exports.
    TExportedTable ShownTable() const;

    QSettings &FSettings;
    QDate FToday;
    PeriodBar FPeriodBar;
    Announcements FNews;
    ReadingSession FReading;
    RecentFiles FRecent;
    Exports FExports;
    OddsCount FOdds;
    std::shared_ptr<const HistoryDocument> FDocument;
    TNewDraws FNewDraws;
    TPeriod FPeriod;
    CarluneHistory::TPlayedDraws FPlayed;

    SummaryLabel *FSummary = nullptr;
    QTabWidget *FTabs = nullptr;
    std::array<ReportTableModel *, 5> FModels{};
    std::array<QTableView *, 5> FViews{};
    std::array<bool, 5> FFitted{}; // the columns fitted to the period shown
    bool FPagesPending = true;     // pages without their models until the first paint
    MoneyChart *FChart = nullptr;
    ReportTableModel *FChartModel = nullptr;
    QTableView *FChartView = nullptr;
    QWidget *FChancesPage = nullptr;
    QLabel *FChancesNote = nullptr;
    std::array<ReportTableModel *, 3> FChancesModels{}; // by TChancesTable
    std::array<QTableView *, 3> FChancesViews{};
    bool FChancesFitted = false;
    QAction *FExportTable = nullptr;
    QAction *FExportSvg = nullptr;
    QAction *FExportPng = nullptr;
    UpdateController *FUpdates = nullptr;
};

} // namespace HistoryWindow
