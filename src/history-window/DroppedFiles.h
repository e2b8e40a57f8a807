// The files dropped on the window: local files only, since the window reads
// no remote address.
#pragma once

#include <QStringList>

class QMimeData;

namespace HistoryWindow {

// True when `data` holds addresses, all of local files.
bool OnlyLocalFiles(const QMimeData &data);
// The local files that `data` names.
QStringList LocalFiles(const QMimeData &data);

} // namespace HistoryWindow
