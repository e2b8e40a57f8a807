#include "history-window/GuardedApplication.h"
#include "history-window/MainWindow.h"
#include "history-window/UpdateController.h"
#include "qt-support/StartupMessages.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

int main(int argc, char *argv[])
{
    QtSupport::StartupMessages startupMessages;
    HistoryWindow::GuardedApplication application(argc, argv);
    startupMessages.Release();
    QCoreApplication::setOrganizationName(QStringLiteral("Carlune"));
    QCoreApplication::setApplicationName(QStringLiteral("CarluneHistorique"));
    // Lets the desktop match the window with its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.carlune.Carlune36.Historique"));

    QSettings settings;
    // Today in UTC, as carlune-check takes it: never a day behind Paris.
    HistoryWindow::MainWindow window(settings, QDateTime::currentDateTimeUtc().date());
    window.show();
    const QStringList files = QCoreApplication::arguments().mid(1);
    // The files asked; else every draw the archives kept hold, since 2004;
    // else the files of the last opening. Nothing is fetched unless the
    // player said yes: asked once, when no file was asked.
    if (!files.isEmpty())
        window.Open(files);
    else if (!window.Updates().OpenKept())
        window.ReopenLast();
    // Queued first, the end of a start-up measure comes before the question.
    if (qEnvironmentVariable("CARLUNE_QUIT_AFTER_SHOW") == u"1")
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    window.Updates().StartUp(files.isEmpty());
    // A reading still stuck opening its file (a FIFO with no writer, a hung
    // network folder) keeps the program neither from ending nor waiting: the
    // loader leaves its thread running, and the end of the process ends it,
    // once the settings are written by their destructor.
    return application.exec();
}
