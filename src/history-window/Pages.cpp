#include "history-window/Pages.h"

#include "history-window/HistoryDocument.h"
#include "history-window/MoneyChart.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

namespace HistoryWindow {

QTableView *BuildTablePage(QWidget *parent, const QString &title, const QString &accessibleName)
{
    auto *view = new QTableView(parent);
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
    return view;
}

TChartPage BuildChartPage(QWidget *parent)
{
    auto *page = new QSplitter(Qt::Horizontal, parent);
    page->setObjectName(QStringLiteral("PageGraphique"));
    auto *chart = new MoneyChart(&HistoryDocument::AmountText, page);
    chart->setObjectName(QStringLiteral("Graphique"));
    auto *months = new QTableView(page);
    months->setObjectName(QStringLiteral("TableauGraphique"));
    months->setAccessibleName(QObject::tr("Tableau du graphique, par mois"));
    months->setTabKeyNavigation(false);
    months->setSelectionBehavior(QAbstractItemView::SelectRows);
    months->verticalHeader()->hide();
    months->verticalHeader()->setDefaultSectionSize(months->fontMetrics().height() * 3 / 2);
    months->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(chart);
    page->addWidget(months);
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 0);
    page->setCollapsible(0, false);
    page->setCollapsible(1, false);
    return {page, chart, months};
}

} // namespace HistoryWindow
