/*
 * Gives the window's translatable title, shared with its message boxes.
 */
#include "history-window/WindowTexts.h"

#include <QObject>

namespace HistoryWindow {

QString Caption() { return QObject::tr("Carlune — historique des tirages"); }

} // namespace HistoryWindow
