// The tabs' pages, as built before they have their models: a table of the
// history, and the chart's page, the money chart beside its table of months.
#pragma once

class QSplitter;
class QString;
class QTableView;
class QWidget;

namespace HistoryWindow {

class MoneyChart;

// A table named "Tableau" and its title without spaces: Tab leaves it, the
// arrows move within it, whole rows selected; each column as wide as its
// cells, fitted once filled (ColumnFitting.h).
QTableView *BuildTablePage(QWidget *parent, const QString &title, const QString &accessibleName);

// The table of months kept to the width of its columns, the chart given the
// rest.
struct TChartPage {
    QSplitter *Page;
    MoneyChart *Chart;
    QTableView *Months;
};

TChartPage BuildChartPage(QWidget *parent);

} // namespace HistoryWindow
