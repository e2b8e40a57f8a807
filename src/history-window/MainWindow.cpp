/*
 * Builds the history window and keeps its views in step with the document the loader reads. The
 * table pages follow TableTabs, with the chart and chances pages added just before the skipped
 * lines'. Every model exists from the start, but a view gets its proxies only in BuildPage. A
 * finished reading goes through ShowRead and ShowDocument into Refresh, which asks the document
 * again for every table, the chart and the summary with FPeriod, FNewDraws and FPlayed. Column
 * fitting waits until a tab is shown. Refresh and RefreshChances dereference FDocument, so period
 * and played changes refresh only once a document is held.
 */
#include "history-window/MainWindow.h"

#include "history-window/ActivationBack.h"
#include "history-window/ColumnFitting.h"
#include "history-window/DroppedFiles.h"
#include "history-window/MenuBarStyle.h"
#include "history-window/MoneyChart.h"
#include "history-window/Pages.h"
#include "history-window/PlayedDialog.h"
#include "history-window/ReportTableModel.h"
#include "history-window/RowsText.h"
#include "history-window/SpokenCells.h"
#include "history-window/SummaryLabel.h"
#include "history-window/UpdateController.h"
#include "history-window/WindowTexts.h"
#include "history/Sources.h"
#include "qt-support/AccessibleFactory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace HistoryWindow {

namespace {

// One table tab: the document's table it shows, its title, and its name for screen readers, both
// passed through tr where used.
struct TTab {
    TTableKind Kind;
    const char *Title;
    const char *AccessibleName;
};

// Index i here is also the index into FViews and FModels, not the tab's index: the chart and
// chances pages sit between Grilles and Lignes sautées, giving seven tabs.
constexpr std::array<TTab, 5> TableTabs = {{
    {TTableKind::Draws, "Tirages", "Tableau des tirages"},
    {TTableKind::Ranks, "Rangs", "Tableau des rangs"},
    {TTableKind::Years, "Années", "Tableau des années"},
    {TTableKind::Grids, "Grilles", "Tableau des grilles"},
    {TTableKind::Skipped, "Lignes sautées", "Tableau des lignes sautées"},
}};

} // namespace

// FPlayed starts from the settings, so the draws chosen as played carry over to the next start;
// FReading and FExports report through FNews.
MainWindow::MainWindow(QSettings &settings, const QDate &today, QWidget *parent)
    : QMainWindow(parent), FSettings(settings), FToday(today), FPeriodBar(today), FNews(this),
      FReading(this, FNews), FRecent(settings), FExports(this, settings, FNews), FOdds(today),
      FPlayed(PlayedOfSettings(settings))
{
    // The plain widgets that hold the controls are groupings for screen
    // readers, not unnamed frames.
    QtSupport::InstallGroupingAccessibility();
    setWindowTitle(Caption());
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    FSummary = new SummaryLabel(central);
    FSummary->setObjectName(QStringLiteral("Resume"));
    // Stays until a first document is read, as Refresh is the only other writer of the summary.
    FSummary->Show(tr("Ouvrez un historique des tirages : Fichier > Ouvrir, ou déposez un fichier "
                      "sur la fenêtre."));
    layout->addWidget(FSummary);
    layout->addWidget(FPeriodBar.Build(this));

    FTabs = new QTabWidget(central);
    FTabs->setObjectName(QStringLiteral("Onglets"));
    FTabs->setAccessibleName(tr("Tableaux"));
    for (std::size_t i = 0; i < TableTabs.size(); ++i) {
        // Skipped is the last entry, so the chart and chances pages come before it.
        if (TableTabs[i].Kind == TTableKind::Skipped) {
            // The chart before the lines skipped.
            const TChartPage chart = BuildChartPage(FTabs);
            FChart = chart.Chart;
            // The chart's model is made now but only set on its view by BuildPage.
            FChartModel = new ReportTableModel(this);
            FChartView = chart.Months;
            FTabs->addTab(chart.Page, tr("Graphique"));
            const TChancesPage chances = BuildChancesPage(FTabs);
            FChancesPage = chances.Page;
            FChancesNote = chances.Note;
            FChancesViews = chances.Tables;
            // One model per chances view, indexed by the value of TChancesTable, as RefreshChances
            // casts it.
            for (ReportTableModel *&model : FChancesModels)
                model = new ReportTableModel(this);
            FTabs->addTab(FChancesPage, tr("Chances"));
        }
        const QString title = tr(TableTabs[i].Title);
        FViews[i] = BuildTablePage(FTabs, title, tr(TableTabs[i].AccessibleName));
        FTabs->addTab(FViews[i], title);
        FModels[i] = new ReportTableModel(this);
    }
    // The page in view gets its models now, the others once the window is
    // first painted, or as soon as they are shown or a history is: their
    // proxies and views' models were a fifth of the start-up's instructions
    // (callgrind, one start with no file).
    BuildPage(FTabs->currentIndex());
    // Refresh fits only the tab in view, so a tab newly shown is fitted here, after BuildPage has
    // given its views their models.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        BuildPage(index);
        // The odds are counted the first time they are asked for.
        if (ChancesShown())
            FOdds.Start();
        FitShownColumns();
    });
    // The odds may be counted before any file is read; without a document, ShowDocument's Refresh
    // shows them later.
    connect(&FOdds, &OddsCount::Counted, this, [this] {
        if (FDocument)
            RefreshChances();
    });
    layout->addWidget(FTabs, 1);
    layout->addWidget(FReading.BuildBar());
    setCentralWidget(central);

    auto *status = new QLabel(this);
    status->setObjectName(QStringLiteral("Etat"));
    statusBar()->addWidget(status, 1);
    FNews.Attach(status, FSummary);

    connect(&FReading, &ReadingSession::Read, this, &MainWindow::ShowRead);
    connect(&FRecent, &RecentFiles::OpenAsked, this, &MainWindow::Open);
    connect(&FPeriodBar, &PeriodBar::Chosen, this, &MainWindow::SetPeriod);
    // A choice is stored even with no document, though ShowRead then resets the period to the
    // whole history; an edit is applied only to a document shown.
    connect(&FPeriodBar, &PeriodBar::Edited, this, [this](const TPeriod &period) {
        if (FDocument)
            SetPeriod(period);
    });

    // Must come before BuildMenus, which reads FUpdates' actions.
    FUpdates = new UpdateController(*this, settings, statusBar(),
                                    [this](const QString &text) { FNews.Show(text); });
    BuildMenus();
    resize(1000, 700);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus()
{
    // Parented to the menu bar so that it goes with it, as setStyle does not take the style's
    // ownership.
    auto *style = new MenuBarStyle;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    QMenu *file = menuBar()->addMenu(tr("&Fichier"));
    QAction *open =
        file->addAction(tr("&Ouvrir…"), this, [this] { FReading.StartFromDialog(FToday); });
    open->setShortcut(QKeySequence::Open);
    QMenu *recent = FRecent.AddMenu(file);
    file->addSeparator();
    // The table exported is the one shown when the action is chosen; the callback writes it once a
    // path is picked.
    FExportTable = file->addAction(tr("&Exporter le tableau en CSV…"), this, [this] {
        FExports.TableFromDialog(FDocument.get(), ShownTable(),
                                 [this](const QString &path) { return ExportTable(path); });
    });
    FExportTable->setShortcut(QKeySequence(tr("Ctrl+E")));
    FExportSvg = file->addAction(tr("Exporter le graphique en &SVG…"), this, [this] {
        FExports.ChartFromDialog(FDocument.get(), true,
                                 [this](const QString &path) { return ExportChartSvg(path); });
    });
    FExportPng = file->addAction(tr("Exporter le graphique en &PNG…"), this, [this] {
        FExports.ChartFromDialog(FDocument.get(), false,
                                 [this](const QString &path) { return ExportChartPng(path); });
    });
    // Disabled until ShowDocument enables them, as every export is handed FDocument.get().
    for (QAction *action : {FExportTable, FExportSvg, FExportPng})
        action->setEnabled(false);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quitter"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *edit = menuBar()->addMenu(tr("É&dition"));
    QAction *copy =
        edit->addAction(tr("&Copier les lignes choisies"), this, &MainWindow::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C reaches CopySelection from any widget of the window, not just from a focused menu.
    copy->setShortcutContext(Qt::WindowShortcut);
    edit->addSeparator();
    QAction *played = edit->addAction(tr("Tirages &joués…"), this, &MainWindow::ChoosePlayed);
    played->setObjectName(QStringLiteral("ChoisirTiragesJoues"));
    played->setShortcut(QKeySequence(tr("Ctrl+J")));

    // From any control of the window, as QTabWidget does only from inside
    // its pages, and Ctrl+Page Down too, which a table keeps for itself.
    QMenu *view = menuBar()->addMenu(tr("&Onglets"));
    QAction *next = view->addAction(tr("Onglet &suivant"), this, [this] { MoveTab(1); });
    next->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QAction *previous = view->addAction(tr("Onglet &précédent"), this, [this] { MoveTab(-1); });
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    QMenu *updates = menuBar()->addMenu(tr("&Mises à jour"));
    updates->addActions(
        {FUpdates->UpdateAction(), FUpdates->AutomaticAction(), FUpdates->NotifyAction()});
    // A widget's style is not its children's: each menu is given it.
    for (QMenu *menu : {file, recent, edit, view, updates})
        menu->setStyle(style);
}

// Adding count keeps the index non-negative before the modulo: with seven tabs at index 0, a step
// of -1 gives (0 - 1 + 7) % 7 = 6, the last tab.
void MainWindow::MoveTab(int step)
{
    const int count = FTabs->count();
    FTabs->setCurrentIndex((FTabs->currentIndex() + step + count) % count);
}

// Gives each view of the page at `index` its model once; a view that already has one is left as it
// is, so this may be called any number of times.
void MainWindow::BuildPage(int index)
{
    QWidget *page = FTabs->widget(index);
    if (page == nullptr)
        return;
    // The months' table takes its model directly, without the sorting and spoken proxies.
    if (page == FChartView->parentWidget()) {
        if (FChartView->model() == nullptr)
            FChartView->setModel(FChartModel);
        return;
    }
    // The chain is ReportTableModel, then ReportSortModel, then SpokenCells, then the view, so the
    // view sorts and speaks without touching the source model.
    const auto give = [this](QTableView *view, ReportTableModel *model) {
        if (view->model() != nullptr)
            return;
        auto *sorted = new ReportSortModel(this);
        sorted->setSourceModel(model);
        auto *spoken = new SpokenCells(this);
        spoken->setSourceModel(sorted);
        view->setModel(spoken);
        view->setSortingEnabled(true);
        // Column -1 sorts by none, keeping the rows in the source model's order.
        view->sortByColumn(-1, Qt::AscendingOrder); // the engine's order until a header is clicked
    };
    if (page == FChancesPage) {
        for (std::size_t i = 0; i < FChancesViews.size(); ++i)
            give(FChancesViews[i], FChancesModels[i]);
        return;
    }
    for (std::size_t i = 0; i < FViews.size(); ++i)
        if (page == FViews[i])
            give(FViews[i], FModels[i]);
}

void MainWindow::BuildPages()
{
    for (int index = 0; index < FTabs->count(); ++index)
        BuildPage(index);
}

// FPagesPending lets the deferred work below run only after the first paint.
void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!FPagesPending)
        return;
    // After the first paint, from the event loop: what the screen shows first
    // waits for none of the other pages, nor for libzip, which the first ZIP
    // would otherwise wait for (6 to 9 ms).
    FPagesPending = false;
    // Zero delay posts BuildPages to the event loop rather than running it inside this paint.
    QTimer::singleShot(0, this, &MainWindow::BuildPages);
    QThreadPool::globalInstance()->start([] { CarluneHistory::LoadZipLibrary(); });
}

void MainWindow::Open(const QStringList &paths) { FReading.Start(paths, FToday); }

// Returns whether any remembered file was still there to open; Open is called even when none is.
bool MainWindow::ReopenLast()
{
    const OpeningMemory::TLastOpening last = FRecent.TakeLastOpening();
    if (!last.Vanished.isEmpty()) {
        // Said once: the memory has forgotten them. With files left to
        // open, said when their reading ends, whose news would hide it.
        FNews.SetNote(RecentFiles::VanishedText(last));
        if (last.Present.isEmpty())
            FNews.Show({});
    }
    Open(last.Present);
    return !last.Present.isEmpty();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        FNews.ActivationChanged();
}

// Called when a reading ends; the new draws are those FRecent finds beyond the last opening of
// these files, and the period goes back to the whole history.
void MainWindow::ShowRead()
{
    FDocument = FReading.Loader().Document();
    FNewDraws = FRecent.Remember(*FDocument);
    FPeriod = WholeHistory();
    ShowDocument();
}

// The period bar learns the history's bounds and every page gets its models before Refresh fills
// them.
void MainWindow::ShowDocument()
{
    FPeriodBar.SetHistory(FDocument->FirstDate(), FDocument->LastDate());
    for (QAction *action : {FExportTable, FExportSvg, FExportPng})
        action->setEnabled(true);
    BuildPages();
    if (ChancesShown())
        FOdds.Start();
    Refresh();
}

void MainWindow::SetPeriod(const TPeriod &period)
{
    FPeriod = period;
    if (FDocument)
        Refresh();
}

// The choice is saved at once, so it is kept even with no document shown.
void MainWindow::SetPlayed(const CarluneHistory::TPlayedDraws &played)
{
    FPlayed = played;
    SavePlayed(FSettings, played);
    if (FDocument)
        Refresh();
}

void MainWindow::ChoosePlayed()
{
    PlayedDialog dialog(FPlayed, FToday, this);
    if (dialog.exec() == QDialog::Accepted)
        SetPlayed(dialog.Played());
}

// The document's summary, with FUpdates' news of new draws added to it.
QString MainWindow::SummaryText() const
{
    return FUpdates->WithNews(FDocument->Summary(FPeriod, FNewDraws, FPlayed), *FDocument);
}

// Needs FDocument set: it is dereferenced unchecked.
void MainWindow::Refresh()
{
    const HistoryDocument &document = *FDocument;
    FPeriodBar.Show(FPeriod, document.FirstDate(), document.LastDate());
    FSummary->Show(SummaryText());
    for (std::size_t i = 0; i < TableTabs.size(); ++i)
        FModels[i]->SetTable(document.Table(TableTabs[i].Kind, FPeriod, FNewDraws, FPlayed));
    // The columns of the table in view fitted now, the others once shown.
    FFitted.fill(false);
    FitShownColumns();
    FChart->SetSeries(document.Chart(FPeriod, FPlayed));
    FChart->setAccessibleDescription(document.ChartDescription(FPeriod, FPlayed));
    FChartModel->SetTable(document.ChartTable(FPeriod, FPlayed));
    // The months' table shown whole in width beside the chart, its scroll
    // bar beside the columns.
    FChartView->setMinimumWidth(FitColumns(FChartView) + WidthBesideColumns(FChartView));
    RefreshChances();
}

// Also called from Refresh when the chances tab is hidden, so its tables are current once it is
// opened.
void MainWindow::RefreshChances()
{
    const TOdds &odds = FOdds.Odds();
    // Without odds the tables keep their previous contents; the note tells whether the count is
    // under way or not yet asked for.
    if (!odds) {
        FChancesNote->setText(FOdds.Started() ? tr("Chances en cours de calcul…")
                                              : tr("Les chances sont calculées quand cet onglet "
                                                   "est ouvert."));
        return;
    }
    const HistoryDocument &document = *FDocument;
    FChancesNote->setText(document.ChancesNote(FPeriod, odds, FPlayed));
    for (const TChancesTable table :
         {TChancesTable::Odds, TChancesTable::Wins, TChancesTable::Winnings})
        FChancesModels[static_cast<std::size_t>(table)]->SetTable(
            document.ChancesTable(table, FPeriod, odds, FPlayed));
    FChancesFitted = false;
    FitShownColumns();
}

bool MainWindow::ChancesShown() const { return FTabs->currentWidget() == FChancesPage; }

void MainWindow::FitShownColumns()
{
    // The chances tables are fitted only once odds exist, as before that they have not been
    // filled.
    if (ChancesShown() && !FChancesFitted && FOdds.Odds()) {
        for (QTableView *view : FChancesViews)
            FitColumns(view);
        FChancesFitted = true;
    }
    for (std::size_t i = 0; i < FViews.size(); ++i)
        if (FTabs->currentWidget() == FViews[i] && !FFitted[i]) {
            FitColumns(FViews[i]);
            FFitted[i] = true;
        }
}

// The table the keyboard is in comes first, limited to this window's own views; otherwise the page
// shown: a table page itself, the first chances table, or the months' table beside the chart.
QTableView *MainWindow::CurrentView() const
{
    for (QWidget *focus = QApplication::focusWidget(); focus != nullptr;
         focus = focus->parentWidget())
        if (auto *view = qobject_cast<QTableView *>(focus); view != nullptr && isAncestorOf(view))
            return view;
    QWidget *page = FTabs->currentWidget();
    if (auto *view = qobject_cast<QTableView *>(page))
        return view;
    if (ChancesShown())
        return FChancesViews.front();
    return ChartShown() ? FChartView : nullptr;
}

bool MainWindow::ChartShown() const { return FTabs->currentWidget() == FChartView->parentWidget(); }

// No table for the chart tab; the chances page exports as Chances; Draws only if no tab matches.
TExportedTable MainWindow::ShownTable() const
{
    if (ChartShown())
        return std::nullopt;
    if (ChancesShown())
        return TTableKind::Chances;
    for (std::size_t i = 0; i < FViews.size(); ++i)
        if (FTabs->currentWidget() == FViews[i])
            return TableTabs[i].Kind;
    return TTableKind::Draws;
}

// Empty when no table is in view, as CurrentView gives null then.
QString MainWindow::SelectedRowsText() const
{
    const QTableView *view = CurrentView();
    return view == nullptr ? QString() : HistoryWindow::SelectedRowsText(*view);
}

void MainWindow::CopySelection() const
{
    // The summary, selectable with the mouse only, leaves Ctrl+C to the
    // window: what is selected of it, or all of it.
    const QString text = FSummary->hasFocus() ? FSummary->CopiedText() : SelectedRowsText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QString MainWindow::ExportTable(const QString &path) const
{
    return Exports::WriteTable(FDocument.get(), FPeriod, FPlayed, ShownTable(), path, FOdds.Odds());
}

QString MainWindow::ExportChartSvg(const QString &path) const
{
    return Exports::WriteChartSvg(FDocument.get(), FPeriod, FPlayed, path);
}

QString MainWindow::ExportChartPng(const QString &path) const
{
    // The PNG draws the series the chart shows, not a series made again from the document.
    return Exports::WriteChartPng(FDocument.get(), FChart->Series(), path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Anything other than local files is refused while dragging, so dropEvent only sees local
    // files.
    if (OnlyLocalFiles(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = LocalFiles(*event->mimeData());
    event->acceptProposedAction();
    Open(paths);
}

} // namespace HistoryWindow
