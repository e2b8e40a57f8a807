/*
 * Answers 0 for the menu bar's Alt-key navigation hint while accessibility is active, outside
 * Windows; every other hint comes from the base style.
 */
#include "history-window/MenuBarStyle.h"

#include <QAccessible>

namespace HistoryWindow {

int MenuBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *data) const
{
#ifndef Q_OS_WIN
    if (hint == SH_MenuBar_AltKeyNavigation && QAccessible::isActive())
        return 0;
#endif
    return QProxyStyle::styleHint(hint, option, widget, data);
}

} // namespace HistoryWindow
