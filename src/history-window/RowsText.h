// The rows selected in a table as text to paste: tab-separated under their
// headers, in the table's order.
#pragma once

#include <QString>

class QTableView;

namespace HistoryWindow {

// Empty when no row is selected.
QString SelectedRowsText(const QTableView &view);

} // namespace HistoryWindow
