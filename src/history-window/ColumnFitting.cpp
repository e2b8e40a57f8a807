/*
 * FitColumns reads each column's text lengths and bold flags from the model. RowsToMeasure chooses
 * the rows, and sizeHintForIndex gives their widths. The header's own hint sets the least width.
 * WidthBesideColumns works apart from the columns, from the style's metrics alone.
 */
#include "history-window/ColumnFitting.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace HistoryWindow {

TMeasuredRows RowsToMeasure(const QVector<qsizetype> &lengths, const QVector<bool> &bold,
                            int atMost)
{
    const qsizetype longest =
        lengths.isEmpty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
    // With a longest text of 30, the cut-off is 30 - max(2, 3) = 27; with 12 it is 12 - 2 = 10.
    // With no rows, longest is 0 and no row is visited.
    const qsizetype shortest = longest - std::max<qsizetype>(2, longest / 10);
    TMeasuredRows measured;
    int plain = 0;
    for (int row = 0; row < lengths.size(); ++row) {
        // `bold` must have an entry for each entry of `lengths`: both are read by the same row.
        if (!bold[row] && lengths[row] < shortest)
            continue;
        // Bold rows are always taken. Once `atMost` plain rows are taken, each further row that is
        // long enough is skipped and recorded in LeftOut.
        if (!bold[row] && plain == atMost) {
            measured.LeftOut = true;
            continue;
        }
        plain += bold[row] ? 0 : 1;
        measured.Rows.push_back(row);
    }
    return measured;
}

int FitColumns(QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    const int rows = model->rowCount();
    const int spare = view->fontMetrics().averageCharWidth();
    int total = 0;
    // Both vectors are reused for each column, every entry overwritten before RowsToMeasure reads
    // them.
    QVector<qsizetype> lengths(rows);
    QVector<bool> bold(rows);
    for (int column = 0; column < model->columnCount(); ++column) {
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            lengths[row] = index.data().toString().size();
            bold[row] = index.data(Qt::FontRole).value<QFont>().bold();
        }
        const TMeasuredRows measured = RowsToMeasure(lengths, bold);
        int width = 0;
        for (const int row : measured.Rows)
            width = std::max(width, view->sizeHintForIndex(model->index(row, column)).width());
        // One average character's width covers any skipped cell a little wider than those
        // measured.
        if (measured.LeftOut)
            width += spare;
        // QTableView::sizeHintForColumn adds the grid's line.
        if (view->showGrid())
            width += 1;
        // A column is never narrower than its header's hint, even when its cells are.
        width = std::max(width, view->horizontalHeader()->sectionSizeHint(column));
        view->setColumnWidth(column, width);
        total += width;
    }
    return total;
}

int WidthBesideColumns(const QTableView *view)
{
    const QStyle *style = view->style();
    // The frame counts twice, once on each side of the table.
    int width = view->frameWidth() * 2;
    if (!view->verticalHeader()->isHidden())
        width += view->verticalHeader()->sizeHint().width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        // A transient bar's overlap is taken off, since it lies over the contents rather than
        // beside them.
        width += view->verticalScrollBar()->sizeHint().width() -
                 style->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr,
                                    view->verticalScrollBar());
        if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view))
            width += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, view);
    }
    return width;
}

} // namespace HistoryWindow
