#include "history-window/MainWindow.h"

#include "history-window/DateEdit.h"
#include "history-window/MoneyChart.h"
#include "history-window/ReportTableModel.h"
#include "history-window/UpdateController.h"
#include "history/ReplacingFile.h"
#include "history/Sources.h"
#include "history/SystemErrors.h"
#include "qt-support/AccessibleFactory.h"
#include "qt-support/Announcement.h"
#include "qt-support/SpokenCombination.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace HistoryWindow {

namespace {

// The summary: read-only text that Tab reaches. Selectable with the mouse
// only, so that no caret blinks in it as in a text to edit; Ctrl+A selects
// it all the same, and the window's Ctrl+C copies it (CopySelection). The
// style's focus frame shows where the focus is, as on a check box's text.
class SummaryLabel final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = contentsRect();
        option.backgroundColor = palette().color(backgroundRole());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

const QString ExportFolderKey = QStringLiteral("exports/dossier");

QString Caption() { return QObject::tr("Carlune — historique des tirages"); }

// The last opening's files gone, named: "Le dernier fichier ouvert, F, n'existe
// plus."
QString VanishedText(const OpeningMemory::TLastOpening &last)
{
    const QString names = last.Vanished.join(QStringLiteral(", "));
    if (last.Vanished.size() > 1)
        return QObject::tr("Des derniers fichiers ouverts n'existent plus : %1.").arg(names);
    if (!last.Present.isEmpty())
        return QObject::tr("Un des derniers fichiers ouverts n'existe plus : %1.").arg(names);
    return QObject::tr("Le dernier fichier ouvert, %1, n'existe plus.").arg(names);
}

struct TTab {
    TTableKind Kind;
    const char *Title;
    const char *AccessibleName;
    const char *ExportName; // the name the export's dialog proposes
};

constexpr std::array<TTab, 5> TableTabs = {{
    {TTableKind::Draws, "Tirages", "Tableau des tirages", "tirages.csv"},
    {TTableKind::Ranks, "Rangs", "Tableau des rangs", "rangs.csv"},
    {TTableKind::Years, "Années", "Tableau des années", "annees.csv"},
    {TTableKind::Grids, "Grilles", "Tableau des grilles", "grilles.csv"},
    {TTableKind::Skipped, "Lignes sautées", "Tableau des lignes sautées", "lignes-sautees.csv"},
}};

// What a screen reader says of a table's cells: the draws' and grids' star
// signs spelt out, the ranks' found counts in words ("5 + 2" is "5 numéros
// et 2 étoiles"); the texts shown stay as they are.
class SpokenCells : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::AccessibleTextRole)
            return QIdentityProxyModel::data(index, role);
        const QString shown = index.data(Qt::DisplayRole).toString();
        if (shown.contains(QChar(0x00A4)))
            return QtSupport::SpokenCombination(shown);
        static const QRegularExpression found(QStringLiteral("^(\\d) \\+ (\\d)$|^(\\d)$"));
        if (headerData(index.column(), Qt::Horizontal).toString() == u"Trouvé") {
            const QRegularExpressionMatch match = found.match(shown);
            if (match.hasMatch())
                return match.hasCaptured(3) ? QtSupport::SpokenFound(match.captured(3).toInt(), 0)
                                            : QtSupport::SpokenFound(match.captured(1).toInt(),
                                                                     match.captured(2).toInt());
        }
        return {};
    }
};

// Each column as wide as its header and its widest cell, as
// QTableView::resizeColumnsToContents makes it (QTableView::sizeHintForColumn
// adds the grid's line), measuring in a long table only the cells likely to
// be the widest: the bold ones (the totals, the new draws) and the longest
// texts, at most a few dozen a column, with a character to spare when some
// were left out. Measuring every cell of the draws' table took the UI thread
// 30 to 85 ms at each change of the period. Returns the sum of the widths
// set: a stretched last column reads back as wide as the table makes it.
int FitColumns(QTableView *view)
{
    constexpr int MeasuredAtMost = 48;
    const QAbstractItemModel *model = view->model();
    const int rows = model->rowCount();
    const int spare = view->fontMetrics().averageCharWidth();
    int total = 0;
    QVector<qsizetype> lengths(rows);
    QVector<bool> bold(rows);
    for (int column = 0; column < model->columnCount(); ++column) {
        qsizetype longest = 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            lengths[row] = index.data().toString().size();
            bold[row] = index.data(Qt::FontRole).value<QFont>().bold();
            longest = std::max(longest, lengths[row]);
        }
        // Within a tenth of the longest, two characters at least: a shorter
        // text of wider letters may be wider.
        const qsizetype shortest = longest - std::max<qsizetype>(2, longest / 10);
        int width = 0;
        int measured = 0;
        bool leftOut = false;
        for (int row = 0; row < rows; ++row) {
            if (!bold[row] && lengths[row] < shortest)
                continue;
            if (!bold[row] && measured == MeasuredAtMost) {
                leftOut = true;
                continue;
            }
            measured += bold[row] ? 0 : 1;
            width = std::max(width, view->sizeHintForIndex(model->index(row, column)).width());
        }
        if (leftOut)
            width += spare;
        if (view->showGrid())
            width += 1;
        width = std::max(width, view->horizontalHeader()->sectionSizeHint(column));
        view->setColumnWidth(column, width);
        total += width;
    }
    return total;
}

// The width a table needs beside its columns, as QAbstractScrollArea lays it
// out in the style: its frame, the row header that QTableView keeps in the
// viewport's margin, the vertical scroll bar at its extent, with the spacing
// of the styles that frame the contents alone and less what a transient bar
// lays over the contents.
int WidthBesideColumns(const QTableView *view)
{
    const QStyle *style = view->style();
    int width = view->frameWidth() * 2;
    if (!view->verticalHeader()->isHidden())
        width += view->verticalHeader()->sizeHint().width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        width += view->verticalScrollBar()->sizeHint().width() -
                 style->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr,
                                    view->verticalScrollBar());
        if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view))
            width += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, view);
    }
    return width;
}

// The menu bar and its menus without their move on Alt pressed alone while a
// screen reader listens on Linux. Qt 6.4's AT-SPI bridge hands each key to
// the accessibility bus and delivers it again once answered, and the menu bar
// then took the Alt of an Alt+letter for an Alt pressed alone: in 3 runs of 10
// of the end-to-end test the focus went to the menu bar, not to the control
// of the letter; none in 10 without the move. The letter is not held back
// when it is a menu's: Alt+F opens the menu at once, and the Alt, answered
// later, reached the open menu, which closed on it: in 8 runs of 25 of a
// script pressing Alt+F as the history's end-to-end test does, none in 25
// once the menus were without the move. The menus keep their letters
// (Alt+F, Alt+D, Alt+O) and close on Escape; on Windows, and with no screen
// reader, Alt alone still reaches the menu bar and closes a menu.
class MenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
#ifndef Q_OS_WIN
        if (hint == SH_MenuBar_AltKeyNavigation && QAccessible::isActive())
            return 0;
#endif
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Writes `bytes` to `path` with the writer carlune-check writes its chart
// with (history/ReplacingFile.h): whole or not at all, the file replaced
// keeping its permissions, owner and group; never over one of the files
// `open` (by any path or link), nor into a folder, a device or a FIFO,
// which a window would replace or wait on. Empty when written, else why
// not, in carlune-check's words: "Impossible d'écrire sur <path> : <reason>."
QString WriteFile(const QString &path, const QByteArray &bytes, const QStringList &open,
                  const char *what)
{
    // Absolute, so that a file opened as "-" is never taken for standard input.
    std::vector<std::string> inputs;
    for (const QString &file : open)
        inputs.push_back(QFileInfo(file).absoluteFilePath().toStdString());
    try {
        CarluneHistory::TReplacingFile file(path.toStdString(), inputs,
                                            {.IntoDevices = false, .What = what});
        file.Commit(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return {};
    } catch (const CarluneHistory::EWriteFailed &failure) {
        QString message = QString::fromUtf8(failure.what());
        message[0] = message[0].toUpper();
        return message + u'.';
    }
}

} // namespace

MainWindow::MainWindow(QSettings &settings, const QDate &today, QWidget *parent)
    : QMainWindow(parent), FSettings(settings), FMemory(settings), FToday(today)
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
    FSummary->setWordWrap(true);
    FSummary->setTextFormat(Qt::PlainText);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FSummary->setFocusPolicy(Qt::StrongFocus);
    FSummary->setFrameShape(QFrame::StyledPanel);
    FSummary->setMargin(6);
    ShowSummary(tr("Ouvrez un historique des tirages : Fichier > Ouvrir, ou déposez un fichier "
                   "sur la fenêtre."));
    layout->addWidget(FSummary);
    layout->addWidget(BuildPeriodBar());

    FTabs = new QTabWidget(central);
    FTabs->setObjectName(QStringLiteral("Onglets"));
    FTabs->setAccessibleName(tr("Tableaux"));
    for (std::size_t i = 0; i < TableTabs.size(); ++i) {
        if (TableTabs[i].Kind == TTableKind::Skipped) {
            // The chart before the lines skipped.
            auto *chartPage = new QSplitter(Qt::Horizontal, FTabs);
            chartPage->setObjectName(QStringLiteral("PageGraphique"));
            FChart = new MoneyChart(&HistoryDocument::AmountText, chartPage);
            FChart->setObjectName(QStringLiteral("Graphique"));
            FChartModel = new ReportTableModel(this);
            FChartView = new QTableView(chartPage);
            FChartView->setObjectName(QStringLiteral("TableauGraphique"));
            FChartView->setAccessibleName(tr("Tableau du graphique, par mois"));
            FChartView->setTabKeyNavigation(false);
            FChartView->setSelectionBehavior(QAbstractItemView::SelectRows);
            FChartView->verticalHeader()->hide();
            FChartView->verticalHeader()->setDefaultSectionSize(FChartView->fontMetrics().height() *
                                                                3 / 2);
            FChartView->horizontalHeader()->setStretchLastSection(true);
            chartPage->addWidget(FChart);
            chartPage->addWidget(FChartView);
            chartPage->setStretchFactor(0, 1);
            chartPage->setStretchFactor(1, 0);
            chartPage->setCollapsible(0, false);
            chartPage->setCollapsible(1, false);
            FTabs->addTab(chartPage, tr("Graphique"));
        }
        FViews[i] = AddTableTab(tr(TableTabs[i].Title), tr(TableTabs[i].AccessibleName));
        FModels[i] = new ReportTableModel(this);
    }
    // The page in view gets its models now, the others once the window is
    // first painted, or as soon as they are shown or a history is: their
    // proxies and views' models were a fifth of the start-up's instructions
    // (callgrind, one start with no file).
    BuildPage(FTabs->currentIndex());
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        BuildPage(index);
        FitShownColumns();
    });
    layout->addWidget(FTabs, 1);
    layout->addWidget(BuildLoadingBar());
    setCentralWidget(central);

    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("Etat"));
    statusBar()->addWidget(FStatus, 1);

    connect(&FLoader, &HistoryLoader::Started, this, &MainWindow::LoadStarted);
    connect(&FLoader, &HistoryLoader::Progress, this, &MainWindow::LoadProgress);
    connect(&FLoader, &HistoryLoader::Loaded, this, &MainWindow::LoadEnded);
    connect(&FLoader, &HistoryLoader::Refused, this, &MainWindow::LoadRefused);
    connect(&FLoader, &HistoryLoader::Cancelled, this, &MainWindow::LoadCancelled);

    FUpdates = new UpdateController(*this, settings, statusBar(),
                                    [this](const QString &text) { ShowStatus(text); });
    BuildMenus();
    resize(1000, 700);
}

QWidget *MainWindow::BuildLoadingBar()
{
    // Beside the tables, not in the status bar: Orca leaves unspoken the
    // progress bars of a status bar (its setting ignoreStatusBarProgressBars,
    // on by default, orca/settings.py).
    FLoading = new QWidget(this);
    FLoading->setObjectName(QStringLiteral("Chargement"));
    FLoading->setAccessibleName(tr("Chargement"));
    auto *row = new QHBoxLayout(FLoading);
    row->setContentsMargins(0, 0, 0, 0);
    FProgress = new QProgressBar(FLoading);
    FProgress->setObjectName(QStringLiteral("Progression"));
    FProgress->setAccessibleName(tr("Lecture des fichiers"));
    FProgress->setRange(0, 1000);
    FProgress->setFormat(tr("%p %"));
    FCancelButton = new QPushButton(tr("Annuler"), FLoading);
    FCancelButton->setObjectName(QStringLiteral("Annuler"));
    row->addWidget(FProgress, 1);
    row->addWidget(FCancelButton);
    connect(FCancelButton, &QPushButton::clicked, &FLoader, &HistoryLoader::Cancel);
    FLoading->hide();
    return FLoading;
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus()
{
    auto *style = new MenuBarStyle;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    QMenu *file = menuBar()->addMenu(tr("&Fichier"));
    QAction *open = file->addAction(tr("&Ouvrir…"), this, &MainWindow::OpenFromDialog);
    open->setShortcut(QKeySequence::Open);
    FRecentMenu = file->addMenu(tr("Fichiers &récents"));
    FRecentMenu->setObjectName(QStringLiteral("FichiersRecents"));
    file->addSeparator();
    FExportTable =
        file->addAction(tr("&Exporter le tableau en CSV…"), this, &MainWindow::ExportFromDialog);
    FExportTable->setShortcut(QKeySequence(tr("Ctrl+E")));
    FExportSvg = file->addAction(tr("Exporter le graphique en &SVG…"), this,
                                 [this] { ExportChartFromDialog(true); });
    FExportPng = file->addAction(tr("Exporter le graphique en &PNG…"), this,
                                 [this] { ExportChartFromDialog(false); });
    for (QAction *action : {FExportTable, FExportSvg, FExportPng})
        action->setEnabled(false);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quitter"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *edit = menuBar()->addMenu(tr("É&dition"));
    QAction *copy =
        edit->addAction(tr("&Copier les lignes choisies"), this, &MainWindow::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);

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
    for (QMenu *menu : {file, FRecentMenu, edit, view, updates})
        menu->setStyle(style);
    UpdateRecentMenu();
}

void MainWindow::MoveTab(int step)
{
    const int count = FTabs->count();
    FTabs->setCurrentIndex((FTabs->currentIndex() + step + count) % count);
}

QWidget *MainWindow::BuildPeriodBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Periode"));
    bar->setAccessibleName(tr("Période"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto dateEdit = [&](const QString &label, const QString &name,
                              const QString &description) {
        auto *caption = new QLabel(label, bar);
        auto *edit = new DateEdit(bar);
        edit->setObjectName(name);
        edit->setAccessibleDescription(description);
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        caption->setBuddy(edit);
        row->addWidget(caption);
        row->addWidget(edit);
        connect(edit, &QDateEdit::dateChanged, this, &MainWindow::DatesEdited);
        return edit;
    };
    // Alt+D opens the Édition menu, Alt+A is the "au" box's.
    FFrom = dateEdit(tr("D&u"), QStringLiteral("Du"), tr("Premier jour de la période"));
    FTo = dateEdit(tr("&au"), QStringLiteral("Au"), tr("Dernier jour de la période"));
    row->addSpacing(12);
    const auto quick = [&](const QString &text, const QString &name, auto period) {
        auto *button = new QPushButton(text, bar);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, period] { SetPeriod(period()); });
        row->addWidget(button);
    };
    quick(tr("Cette a&nnée"), QStringLiteral("CetteAnnee"), [this] { return ThisYear(FToday); });
    quick(tr("Les &12 derniers mois"), QStringLiteral("DouzeMois"),
          [this] { return LastTwelveMonths(FToday); });
    quick(tr("&Tout"), QStringLiteral("Tout"), [] { return WholeHistory(); });
    row->addStretch(1);
    return bar;
}

QTableView *MainWindow::AddTableTab(const QString &title, const QString &accessibleName)
{
    auto *view = new QTableView(FTabs);
    view->setObjectName(QStringLiteral("Tableau") + QString(title).remove(u' '));
    view->setAccessibleName(accessibleName);
    // Tab leaves the table; the arrows move within it.
    view->setTabKeyNavigation(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() * 3 / 2);
    view->horizontalHeader()->setHighlightSections(false);
    // Each column as wide as its cells: a last column stretched over the
    // width left stood far from the others, or wide and empty ("Nouveau").
    FTabs->addTab(view, title);
    return view;
}

void MainWindow::BuildPage(int index)
{
    QWidget *page = FTabs->widget(index);
    if (page == nullptr)
        return;
    if (page == FChartView->parentWidget()) {
        if (FChartView->model() == nullptr)
            FChartView->setModel(FChartModel);
        return;
    }
    for (std::size_t i = 0; i < FViews.size(); ++i) {
        QTableView *view = FViews[i];
        if (page != view || view->model() != nullptr)
            continue;
        auto *sorted = new ReportSortModel(this);
        sorted->setSourceModel(FModels[i]);
        auto *spoken = new SpokenCells(this);
        spoken->setSourceModel(sorted);
        view->setModel(spoken);
        view->setSortingEnabled(true);
        view->sortByColumn(-1, Qt::AscendingOrder); // the engine's order until a header is clicked
    }
}

void MainWindow::BuildPages()
{
    for (int index = 0; index < FTabs->count(); ++index)
        BuildPage(index);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!FPagesPending)
        return;
    // After the first paint, from the event loop: what the screen shows first
    // waits for none of the other pages, nor for libzip, which the first ZIP
    // would otherwise wait for (6 to 9 ms).
    FPagesPending = false;
    QTimer::singleShot(0, this, &MainWindow::BuildPages);
    QThreadPool::globalInstance()->start([] { CarluneHistory::LoadZipLibrary(); });
}

void MainWindow::Open(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    FLoader.Start(paths, FToday);
}

bool MainWindow::ReopenLast()
{
    const OpeningMemory::TLastOpening last = FMemory.TakeLastOpening();
    if (!last.Vanished.isEmpty()) {
        // Said once: the memory has forgotten them. With files left to
        // open, said when their reading ends, whose news would hide it.
        FNote = VanishedText(last);
        if (last.Present.isEmpty())
            ShowStatus({});
    }
    Open(last.Present);
    return !last.Present.isEmpty();
}

QString MainWindow::WithNote(const QString &text)
{
    const QString joined = FNote.isEmpty() ? text : text.isEmpty() ? FNote : text + u' ' + FNote;
    FNote.clear();
    return joined;
}

void MainWindow::ShowStatus(const QString &text)
{
    const QString shown = WithNote(text);
    FStatus->setText(shown);
    Say(shown);
}

void MainWindow::Say(const QString &text)
{
    FToSay = text;
    if (isActiveWindow())
        SayNow();
}

void MainWindow::SayNow()
{
    if (FToSay.isEmpty())
        return;
    // The control that has the focus in this window, or had it before a
    // dialog.
    QWidget *source =
        focusWidget() != nullptr && focusWidget()->isVisible() ? focusWidget() : FSummary;
    QtSupport::Announce(source, FToSay);
    FToSay.clear();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A screen reader drops what an inactive window says: it is said once
    // the window is active again, after its focus has been told.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FToSay.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::SayNow);
}

void MainWindow::LoadStarted()
{
    // Shown first: a progress bar tells its value only while it is shown.
    FLoading->show();
    FProgress->setValue(0);
    FStatus->setText(tr("Lecture en cours…"));
    Say(tr("Lecture des fichiers en cours"));
}

void MainWindow::LoadProgress(qint64 read, qint64 total)
{
    FProgress->setValue(total <= 0 ? 0 : static_cast<int>(read * 1000 / total));
}

void MainWindow::LoadEnded()
{
    FLoading->hide();
    FDocument = FLoader.Document();
    RememberOpening();
    FPeriod = WholeHistory();
    ShowDocument();
    ShowStatus(tr("Lecture terminée : %1.").arg(FLoader.Paths().join(QStringLiteral(", "))));
}

void MainWindow::LoadRefused(const QString &file, const QStringList &reasons)
{
    FLoading->hide();
    FToSay.clear(); // the reading's start is past news
    FStatus->setText(WithNote(tr("Fichier refusé : %1").arg(file)));
    // The message box is the one announcement of the refusal: screen readers
    // read a dialog as it opens.
    QMessageBox box(QMessageBox::Warning, Caption(),
                    tr("Le fichier %1 ne peut être ouvert ; la vue reste celle d'avant.").arg(file),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("Refus"));
    box.setInformativeText(reasons.join(u'\n'));
    box.exec();
    WindowBack();
}

void MainWindow::LoadCancelled()
{
    FLoading->hide();
    ShowStatus(tr("Lecture annulée ; la vue reste celle d'avant."));
}

void MainWindow::RememberOpening()
{
    FNewDraws = FMemory.Remember(FDocument->FileDates());
    UpdateRecentMenu();
}

void MainWindow::UpdateRecentMenu()
{
    FRecentMenu->clear();
    const QStringList recent = FMemory.RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString &path = recent[i];
        FRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                               [this, path] { Open({path}); });
    }
    FRecentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::ShowDocument()
{
    const QDate first = FDocument->FirstDate(), last = FDocument->LastDate();
    // Whole years from 2004, the first draw's (13/02/2004, core/GamePeriods.cpp),
    // whatever the files hold: a day and a month typed before their year
    // stay within the range.
    for (QDateEdit *edit : {FFrom, FTo}) {
        const QSignalBlocker blocker(edit);
        edit->setEnabled(first.isValid());
        edit->setDateRange(QDate(2004, 1, 1), QDate(std::max(last, FToday).year(), 12, 31));
    }
    for (QAction *action : {FExportTable, FExportSvg, FExportPng})
        action->setEnabled(true);
    BuildPages();
    Refresh();
}

void MainWindow::SetPeriod(const TPeriod &period)
{
    FPeriod = period;
    if (FDocument)
        Refresh();
}

void MainWindow::DatesEdited()
{
    if (!FDocument)
        return;
    FPeriod = {FFrom->date(), FTo->date()};
    Refresh();
}

void MainWindow::ShowSummary(const QString &text)
{
    FSummary->setText(text);
    // The whole summary in its name: Orca 43 reads a label's name as it takes
    // the focus, not its description.
    FSummary->setAccessibleName(tr("Résumé : %1").arg(QString(text).replace(u'\n', u' ')));
}

void MainWindow::Refresh()
{
    const HistoryDocument &document = *FDocument;
    // A date being typed is left alone: setting it again would move the
    // typing back to its first section.
    for (const auto &[edit, date] :
         {std::pair{FFrom, FPeriod.From.isValid() ? FPeriod.From : document.FirstDate()},
          std::pair{FTo, FPeriod.To.isValid() ? FPeriod.To : document.LastDate()}})
        if (date.isValid() && edit->date() != date) {
            const QSignalBlocker blocker(edit);
            edit->setDate(date);
        }
    ShowSummary(FUpdates->WithNews(document.Summary(FPeriod, FNewDraws), document));
    for (std::size_t i = 0; i < TableTabs.size(); ++i)
        FModels[i]->SetTable(document.Table(TableTabs[i].Kind, FPeriod, FNewDraws));
    // The columns of the table in view fitted now, the others once shown.
    FFitted.fill(false);
    FitShownColumns();
    FChart->SetSeries(document.Chart(FPeriod));
    FChart->setAccessibleDescription(document.ChartDescription(FPeriod));
    FChartModel->SetTable(document.ChartTable(FPeriod));
    // The months' table shown whole in width beside the chart, its scroll
    // bar beside the columns.
    FChartView->setMinimumWidth(FitColumns(FChartView) + WidthBesideColumns(FChartView));
}

void MainWindow::FitShownColumns()
{
    for (std::size_t i = 0; i < FViews.size(); ++i)
        if (FTabs->currentWidget() == FViews[i] && !FFitted[i]) {
            FitColumns(FViews[i]);
            FFitted[i] = true;
        }
}

QTableView *MainWindow::CurrentView() const
{
    for (QWidget *focus = QApplication::focusWidget(); focus != nullptr;
         focus = focus->parentWidget())
        if (auto *view = qobject_cast<QTableView *>(focus); view != nullptr && isAncestorOf(view))
            return view;
    QWidget *page = FTabs->currentWidget();
    if (auto *view = qobject_cast<QTableView *>(page))
        return view;
    return page == FChartView->parentWidget() ? FChartView : nullptr;
}

TTableKind MainWindow::CurrentKind() const
{
    for (std::size_t i = 0; i < FViews.size(); ++i)
        if (FTabs->currentWidget() == FViews[i])
            return TableTabs[i].Kind;
    return TTableKind::Draws;
}

QString MainWindow::SelectedRowsText() const
{
    const QTableView *view = CurrentView();
    if (view == nullptr || view->selectionModel() == nullptr)
        return {};
    const QAbstractItemModel *model = view->model();
    QStringList lines;
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header.push_back(model->headerData(column, Qt::Horizontal).toString());
    lines.push_back(header.join(u'\t'));
    QModelIndexList rows = view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.push_back(model->index(row.row(), column).data().toString());
        lines.push_back(cells.join(u'\t'));
    }
    return lines.size() == 1 ? QString() : lines.join(u'\n') + u'\n';
}

void MainWindow::CopySelection() const
{
    // The summary, selectable with the mouse only, leaves Ctrl+C to the
    // window: what is selected of it, or all of it.
    if (FSummary->hasFocus()) {
        // A label's selection ends its lines with U+2029, which pasted
        // text should not hold.
        QApplication::clipboard()->setText(
            FSummary->hasSelectedText()
                ? FSummary->selectedText().replace(QChar::ParagraphSeparator, u'\n')
                : FSummary->text());
        return;
    }
    const QString text = SelectedRowsText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QString MainWindow::ExportTable(const QString &path) const
{
    if (!FDocument)
        return tr("Aucun historique n'est ouvert.");
    const QByteArray bytes = FTabs->currentWidget() == FChartView->parentWidget()
                                 ? FDocument->MonthsCsv(FPeriod)
                                 : FDocument->SpreadsheetCsv(CurrentKind(), FPeriod);
    return WriteFile(path, bytes, FDocument->Paths(), "le tableau");
}

QString MainWindow::ExportChartSvg(const QString &path) const
{
    if (!FDocument)
        return tr("Aucun historique n'est ouvert.");
    return WriteFile(path, FDocument->ChartSvg(FPeriod), FDocument->Paths(), "le graphique");
}

QString MainWindow::ExportChartPng(const QString &path) const
{
    if (!FDocument)
        return tr("Aucun historique n'est ouvert.");
    MoneyChart chart(&HistoryDocument::AmountText);
    chart.SetSeries(FChart->Series());
    chart.resize(900, 500);
    // Made whole in memory first: the writer puts it in place, or nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !chart.grab().save(&buffer, "PNG"))
        return tr("Impossible de faire l'image PNG du graphique.");
    return WriteFile(path, bytes, FDocument->Paths(), "le graphique");
}

void MainWindow::WindowBack()
{
    // Once a file dialog closed, the window stayed inactive to Qt in most
    // runs of the end-to-end test with Orca, where Qt is slower: no window of
    // the program active, its keys lost and Orca deaf to it; asking the
    // window manager alone mended 5 runs of 10. The window manager is asked,
    // and, if no window of the program is active once the events pending
    // are handled, Qt is told that this one is: 5 runs of 5.
    activateWindow();
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activeWindow() == nullptr && isVisible())
            QApplication::setActiveWindow(this);
    });
}

void MainWindow::OpenFromDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Ouvrir un historique des tirages"), QString(),
        tr("Historiques (*.csv *.txt *.zip *.gz);;Tous les fichiers (*)"));
    WindowBack();
    Open(paths);
}

QString MainWindow::AskExportPath(const QString &title, const QString &filter, const QString &name)
{
    // The folder of the last export, else that of the first file open.
    QString folder = FSettings.value(ExportFolderKey).toString();
    if ((folder.isEmpty() || !QFileInfo(folder).isDir()) && FDocument &&
        !FDocument->Paths().isEmpty())
        folder = QFileInfo(FDocument->Paths().front()).absolutePath();
    QFileDialog dialog(this, title, QDir(folder).filePath(name), filter);
    dialog.setObjectName(QStringLiteral("Exporter"));
    // Qt's own question before a file is replaced stays (QFileDialog::
    // DontConfirmOverwrite unset); a name typed without its extension gets it.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    WindowBack();
    if (!chosen)
        return {};
    const QString path = dialog.selectedFiles().front();
    FSettings.setValue(ExportFolderKey, QFileInfo(path).absolutePath());
    return path;
}

void MainWindow::ExportEnded(const QString &path, const QString &failure, const QString &note)
{
    if (!failure.isEmpty()) {
        FStatus->setText(tr("Exportation refusée : %1").arg(path));
        // The box is the one announcement: screen readers read a dialog as
        // it opens.
        QMessageBox box(QMessageBox::Warning, Caption(), failure, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("EchecExportation"));
        box.exec();
        WindowBack();
        return;
    }
    const QString done = tr("Exporté dans %1.").arg(path) + (note.isEmpty() ? note : u' ' + note);
    FStatus->setText(done);
    Say(done);
}

void MainWindow::ExportFromDialog()
{
    const bool chart = FTabs->currentWidget() == FChartView->parentWidget();
    const TTableKind kind = CurrentKind();
    QString name = QStringLiteral("graphique-mois.csv");
    if (!chart)
        for (const TTab &tab : TableTabs)
            if (tab.Kind == kind)
                name = QString::fromLatin1(tab.ExportName);
    const QString path = AskExportPath(tr("Exporter le tableau"), tr("Tableur CSV (*.csv)"), name);
    if (path.isEmpty())
        return;
    // The draws' table is written as carlune-check --tableur writes it,
    // byte for byte (tests/history-window/HistoryDocumentTest.cpp): the
    // two columns the window adds are left out, and said to be.
    ExportEnded(path, ExportTable(path),
                !chart && kind == TTableKind::Draws ? DrawsExportNote() : QString());
}

QString MainWindow::DrawsExportNote()
{
    return tr("Colonnes de carlune-check --tableur : « Jour » et « Nouveau », montrées à "
              "l'écran, n'y sont pas.");
}

void MainWindow::ExportChartFromDialog(bool svg)
{
    const QString path = AskExportPath(
        tr("Exporter le graphique"), svg ? tr("Image SVG (*.svg)") : tr("Image PNG (*.png)"),
        svg ? QStringLiteral("graphique.svg") : QStringLiteral("graphique.png"));
    if (path.isEmpty())
        return;
    ExportEnded(path, svg ? ExportChartSvg(path) : ExportChartPng(path), {});
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    event->acceptProposedAction();
    Open(paths);
}

} // namespace HistoryWindow
