// The application object of a window program, guarded: Qt cannot carry an
// exception through its event loop, so one that leaves an event handler is
// caught here and shown by the program's own error box, and the event loop
// goes on.
#pragma once

#include "qt-support/Application.h"

#include <exception>
#include <utility>

namespace QtSupport {

// Shows the error that ended the action under way.
using TShowError = void (*)(const std::exception &error);

class GuardedApplication : public Application {
    Q_OBJECT
  public:
    GuardedApplication(int &argc, char **argv, TShowError showError);
    bool notify(QObject *receiver, QEvent *event) override;

  private:
    TShowError FShowError;
};

// A slot that runs `handler` on `target` and shows an error leaving it with
// `showError`. Qt's signal delivery is not exception-safe, so a handler
// connected to a signal is guarded where it is called rather than where the
// event loop would meet the error.
template <typename Target, typename... Args>
auto Guarded(TShowError showError, Target *target, void (Target::*handler)(Args...))
{
    return [showError, target, handler](Args... args) {
        try {
            (target->*handler)(std::forward<Args>(args)...);
        } catch (const std::exception &error) {
            showError(error);
        }
    };
}

} // namespace QtSupport
