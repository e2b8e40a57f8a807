// Errors that leave an event handler: the error box shows them, the action
// under way ends there and the window goes on. Their messages come from the
// core, in Windows-1252.
#pragma once

#include "qt-support/GuardedApplication.h"

#include <exception>

// Shows the error box for an error that ended the action under way.
void ShowError(const std::exception &error);

// The program's application object, its errors shown in the error box.
class GuardedApplication : public QtSupport::GuardedApplication {
  public:
    GuardedApplication(int &argc, char **argv)
        : QtSupport::GuardedApplication(argc, argv, &ShowError)
    {
    }
};

// A slot that runs `handler` on `target` and shows an error leaving it in the
// error box.
template <typename Target, typename... Args>
auto Handled(Target *target, void (Target::*handler)(Args...))
{
    return QtSupport::Guarded(&ShowError, target, handler);
}
