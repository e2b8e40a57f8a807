// The style of the window's menu bar and menus: without their move on Alt
// pressed alone while a screen reader listens, on Linux.
#pragma once

#include <QProxyStyle>

namespace HistoryWindow {

// Qt 6.4's AT-SPI bridge hands each key to the accessibility bus and
// delivers it again once answered, and the menu bar then took the Alt of an
// Alt+letter for an Alt pressed alone: in 3 runs of 10 of the end-to-end test
// the focus went to the menu bar, not to the control of the letter; none in
// 10 without the move. The letter is not held back when it is a menu's:
// Alt+F opens the menu at once, and the Alt, answered later, reached the
// open menu, which closed on it: in 8 runs of 25 of a script pressing Alt+F
// as the history's end-to-end test does, none in 25 once the menus were
// without the move. The menus keep their letters (Alt+F, Alt+D, Alt+O) and
// close on Escape; on Windows, and with no screen reader, Alt alone still
// reaches the menu bar and closes a menu. A widget's style is not its
// children's: the menu bar and each menu are given it.
class MenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override;
};

} // namespace HistoryWindow
