/*
 * Runs each event delivery inside a try block: a std::exception escaping it goes to FShowError,
 * and the event counts as handled.
 */
#include "qt-support/GuardedApplication.h"

namespace QtSupport {

GuardedApplication::GuardedApplication(int &argc, char **argv, TShowError showError)
    : Application(argc, argv), FShowError(showError)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return Application::notify(receiver, event);
    } catch (const std::exception &error) {
        FShowError(error);
        return true;
    }
}

} // namespace QtSupport
