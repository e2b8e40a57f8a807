// The application object: the program's title and the central handling of
// errors that leave an event handler.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace Components {

// A program file's name without its folder, cut before its first full stop,
// every character after the first in lower case: "/opt/CHECKER.EXE" gives
// "Checker".
QString TitleFromFileName(const QString &programPath);

// An error's message as the error box shows it: a full stop appended when the
// code of its last character is above that of the full stop.
QString ErrorBoxText(const QString &message);

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int &argc, char **argv);

    // The running program's title; it captions every message box.
    static QString Title();

    // Shows the error box for an error that ended the action under way.
    static void ShowError(const std::exception &error);

    // Qt cannot carry an exception through its event loop: one that leaves
    // an event handler is caught here, shown, and the event loop goes on.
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
            Application::ShowError(error);
        }
    };
}

} // namespace Components
