// The tables' columns fitted to their texts, as
// QTableView::resizeColumnsToContents fits them, measuring in a long table
// only the cells likely to be the widest; and the width a table needs beside
// its columns.
#pragma once

#include <QVector>

class QTableView;

namespace HistoryWindow {

// A column's cells measured at most, beside its bold ones.
inline constexpr int MeasuredAtMost = 48;

// The rows of a column whose cells are measured, in order, given each row's
// text length and whether it is bold: every bold one (the totals, the new
// draws), and of the others the first `atMost` of those within a tenth of
// the longest text, two characters at least, since a shorter text of wider
// letters may be wider. `LeftOut` when some of those were not measured.
struct TMeasuredRows {
    QVector<int> Rows;
    bool LeftOut = false;
};
TMeasuredRows RowsToMeasure(const QVector<qsizetype> &lengths, const QVector<bool> &bold,
                            int atMost = MeasuredAtMost);

// Each column of `view` as wide as its header and its widest cell measured,
// with a character to spare when some were left out. Measuring every cell of
// the draws' table took the UI thread 30 to 85 ms at each change of the
// period. Returns the sum of the widths set: a stretched last column reads
// back as wide as the table makes it.
int FitColumns(QTableView *view);

// The width a table needs beside its columns, as QAbstractScrollArea lays it
// out in the style: its frame, the row header that QTableView keeps in the
// viewport's margin, the vertical scroll bar at its extent, with the spacing
// of the styles that frame the contents alone and less what a transient bar
// lays over the contents.
int WidthBesideColumns(const QTableView *view);

} // namespace HistoryWindow
