// The history window's application object: an error that leaves an event
// handler ends the action under way, is shown in a message box over the
// window, and the window goes on.
#pragma once

#include "qt-support/GuardedApplication.h"

#include <exception>

namespace HistoryWindow {

// The message box of an error that ended the action under way; the history's
// messages are UTF-8.
void ShowError(const std::exception &error);

class GuardedApplication : public QtSupport::GuardedApplication {
  public:
    GuardedApplication(int &argc, char **argv)
        : QtSupport::GuardedApplication(argc, argv, &ShowError)
    {
    }
};

} // namespace HistoryWindow
