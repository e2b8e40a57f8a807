#include "history-window/ActivationBack.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace HistoryWindow {

void AskActivationBack(QWidget *window)
{
    // Once a file dialog closed, the window stayed inactive to Qt in most
    // runs of the end-to-end test with Orca, where Qt is slower: no window of
    // the program active, its keys lost and Orca deaf to it; asking the
    // window manager alone mended 5 runs of 10. The window manager is asked,
    // and, if no window of the program is active once the events pending
    // are handled, Qt is told that this one is: 5 runs of 5.
    window->activateWindow();
    QTimer::singleShot(0, window, [window] {
        if (QApplication::activeWindow() == nullptr && window->isVisible())
            QApplication::setActiveWindow(window);
    });
}

} // namespace HistoryWindow
