// The tabs' pages, as built before they have their models: a table of the
// history, and the chart's page, the money chart beside its table of months.
#pragma once

#include <array>

class QLabel;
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

// The chances: what the tables say, then each period's odds, the winning
// grids expected and counted, and the winnings, one above the other.
struct TChancesPage {
    QWidget *Page;
    QLabel *Note;
    std::array<QTableView *, 3> Tables; // by TChancesTable
};

TChancesPage BuildChancesPage(QWidget *parent);

} // namespace HistoryWindow
