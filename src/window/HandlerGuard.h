// Errors that leave an event handler: the error box shows them, the action
// under way ends there and the window goes on. Their messages come from the
// core, in Windows-1252.
#pragma once

#include "window/components/Application.h"

#include <exception>
#include <utility>

// Shows the error box for an error that ended the action under way.
void ShowError(const std::exception &error);

// The program's application object. Qt cannot carry an exception through its
// event loop: one that leaves an event handler is caught here, shown, and the
// event loop goes on.
class GuardedApplication : public Components::Application {
    Q_OBJECT
  public:
    using Components::Application::Application;
    bool notify(QObject *receiver, QEvent *event) override;
};

// A slot that runs `handler` on `target` and shows an error leaving it in the
// error box. Qt's signal delivery is not exception-safe, so a handler
// connected to a signal is guarded where it is called rather than where the
// event loop would meet the error.
template <typename Target, typename... Args>
auto Handled(Target *target, void (Target::*handler)(Args...))
{
    return [target, handler](Args... args) {
        try {
            (target->*handler)(std::forward<Args>(args)...);
        } catch (const std::exception &error) {
            ShowError(error);
        }
    };
}
