// The window's activation asked back once a dialog has closed: a workaround
// for the window left inactive to Qt, its keys lost and screen readers deaf
// to it.
#pragma once

class QWidget;

namespace HistoryWindow {

void AskActivationBack(QWidget *window);

} // namespace HistoryWindow
