/*
 * Builds clipboard text from a table view. The first line holds the model's horizontal headers,
 * then comes one tab-joined line for each selected row. Rows are sorted by row number, so the
 * order in which they were picked does not matter. Headers and cells are read through
 * view.model(), so a proxy's order and texts are what get copied.
 */
#include "history-window/RowsText.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace HistoryWindow {

QString SelectedRowsText(const QTableView &view)
{
    if (view.selectionModel() == nullptr)
        return {};
    const QAbstractItemModel *model = view.model();
    QStringList lines;
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header.push_back(model->headerData(column, Qt::Horizontal).toString());
    lines.push_back(header.join(u'\t'));
    QModelIndexList rows = view.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.push_back(model->index(row.row(), column).data().toString());
        lines.push_back(cells.join(u'\t'));
    }
    // A lone header line means no row was selected, which gives an empty string. Otherwise every
    // line, the last included, ends with a newline.
    return lines.size() == 1 ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace HistoryWindow
