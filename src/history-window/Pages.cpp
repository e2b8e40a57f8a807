/*
 * Builds the tabs' widgets before any model is set on them: one table set up for whole-row
 * selection and keyboard movement, the chart page as a horizontal splitter holding the money chart
 * and its months table, and the chances page as a note above a vertical splitter of three such
 * tables. Every widget is created with a Qt parent, so the page that is returned owns its
 * children, and the caller keeps the bare pointers to attach models later.
 */
#include "history-window/Pages.h"

#include "history-window/HistoryDocument.h"
#include "history-window/MoneyChart.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace HistoryWindow {

QTableView *BuildTablePage(QWidget *parent, const QString &title, const QString &accessibleName)
{
    auto *view = new QTableView(parent);
    // QString(title) is a copy because remove() changes its string in place: a title of "Gains
    // attendus" gives the object name "TableauGainsattendus".
    view->setObjectName(QStringLiteral("Tableau") + QString(title).remove(u' '));
    view->setAccessibleName(accessibleName);
    // Tab leaves the table; the arrows move within it.
    view->setTabKeyNavigation(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    // Rows are one and a half lines of the font high, in integer arithmetic: a font 15 px high
    // gives rows of 22 px.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() * 3 / 2);
    view->horizontalHeader()->setHighlightSections(false);
    // Each column as wide as its cells: a last column stretched over the
    // width left stood far from the others, or wide and empty ("Nouveau").
    return view;
}

TChartPage BuildChartPage(QWidget *parent)
{
    auto *page = new QSplitter(Qt::Horizontal, parent);
    page->setObjectName(QStringLiteral("PageGraphique"));
    // The chart is built with the address of HistoryDocument::AmountText and parented to the
    // splitter, which owns it.
    auto *chart = new MoneyChart(&HistoryDocument::AmountText, page);
    chart->setObjectName(QStringLiteral("Graphique"));
    auto *months = new QTableView(page);
    months->setObjectName(QStringLiteral("TableauGraphique"));
    months->setAccessibleName(QObject::tr("Tableau du graphique, par mois"));
    months->setTabKeyNavigation(false);
    months->setSelectionBehavior(QAbstractItemView::SelectRows);
    months->verticalHeader()->hide();
    months->verticalHeader()->setDefaultSectionSize(months->fontMetrics().height() * 3 / 2);
    // Unlike the tables of BuildTablePage, the months table stretches its last column to fill the
    // pane.
    months->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(chart);
    page->addWidget(months);
    // On a resize the chart takes all the width gained or lost and the months table keeps its own;
    // neither pane can be collapsible, so neither can be dragged away.
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 0);
    page->setCollapsible(0, false);
    page->setCollapsible(1, false);
    return {page, chart, months};
}

TChancesPage BuildChancesPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("PageChances"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *note = new QLabel(page);
    note->setObjectName(QStringLiteral("NoteChances"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(note);
    auto *tables = new QSplitter(Qt::Vertical, page);
    // The three tables are listed in the order the TChancesTable indices expect, so Tables[i] is
    // the i-th pane of the splitter.
    const TChancesPage built{
        page,
        note,
        {BuildTablePage(tables, QObject::tr("Chances"),
                        QObject::tr("Tableau des chances par rang")),
         BuildTablePage(tables, QObject::tr("Attendu"),
                        QObject::tr("Tableau des gagnants attendus et comptés")),
         BuildTablePage(tables, QObject::tr("Gains attendus"),
                        QObject::tr("Tableau des gains attendus et advenus"))}};
    // Each table was created with the splitter as its parent; addWidget places it in array order,
    // top to bottom.
    for (QTableView *table : built.Tables) {
        tables->addWidget(table);
        // The page's note, told with each table.
        table->setAccessibleDescription(QObject::tr("Chances et attendu"));
    }
    // Extra height is shared 3:2:1 from the top, so 600 px more gives the panes 300, 200 and 100
    // px.
    tables->setStretchFactor(0, 3);
    tables->setStretchFactor(1, 2);
    tables->setStretchFactor(2, 1);
    for (int i = 0; i < 3; ++i)
        tables->setCollapsible(i, false);
    // The stretch of 1 gives the splitter all the height left under the note, which keeps its own
    // height.
    layout->addWidget(tables, 1);
    return built;
}

} // namespace HistoryWindow
