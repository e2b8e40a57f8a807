#include "history-window/GuardedApplication.h"
#include "history-window/MainWindow.h"
#include "history-window/UpdateController.h"
#include "qt-support/StartupMessages.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QTimer>

namespace {

// For the tests, where no screen reader can read the window (Wine): the
// first update's end, once its words are shown, writes the status bar's line
// and the summary to `file`, UTF-8, and ends the program, with exit code 0
// when the update went well. It starts no update.
void QuitAfterUpdate(HistoryWindow::MainWindow &window, const QString &file)
{
    const auto shown = [&window](const QString &name) {
        const auto *label = window.findChild<QLabel *>(name);
        return label != nullptr ? label->text() : QString();
    };
    QObject::connect(&window.Updates(), &HistoryWindow::UpdateController::Finished, &window,
                     [shown, file](const CarluneUpdate::TUpdateReport &report) {
                         const QByteArray text = (shown(QStringLiteral("Etat")) + u'\n' +
                                                  shown(QStringLiteral("Resume")) + u'\n')
                                                     .toUtf8();
                         QFile out(file);
                         const bool written =
                             out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             out.write(text) == text.size() && out.flush();
                         QCoreApplication::exit(written && report.Ok ? 0 : 1);
                     });
}

} // namespace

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
    if (const QString file = qEnvironmentVariable("CARLUNE_QUIT_AFTER_UPDATE"); !file.isEmpty())
        QuitAfterUpdate(window, file);
    window.Updates().StartUp(files.isEmpty());
    // A reading still stuck opening its file (a FIFO with no writer, a hung
    // network folder) keeps the program neither from ending nor waiting: the
    // loader leaves its thread running, and the end of the process ends it,
    // once the settings are written by their destructor.
    return application.exec();
}
