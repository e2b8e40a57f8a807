#include "qt-support/StartupMessages.h"
#include "window/HandlerGuard.h"
#include "window/MainForm.h"

#include <QGuiApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QtSupport::StartupMessages startupMessages;
    GuardedApplication application(argc, argv);
    startupMessages.Release();
    // Lets the desktop match the window with the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.carlune.Carlune36"));

    TMainForm MainForm;
    MainForm.show();
    // Lets the start-up benchmark time a whole start: with the variable at 1
    // the event loop ends as soon as it starts, after the window's first show.
    if (qEnvironmentVariable("CARLUNE_QUIT_AFTER_SHOW") == u"1")
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
