// The history window opening files as a user opens them, timed: from the
// opening to the tables filled, to the first table painted and to every tab
// painted in turn; how often the progress moves while the files are read,
// and the longest time the event loop does not turn meanwhile (a timer of
// no interval, which fires at every turn of the loop, is the probe); the
// peak resident memory. Prints one JSON object; bench/history_window_rows.py
// makes table rows of it. Run on a display (tests/support/with-display.sh).
//
// Usage: CarluneHistoryWindowBench FILE...
#include "history-window/MainWindow.h"
#include "qt-support/Application.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

double Milliseconds(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

} // namespace

int main(int argc, char *argv[])
{
    QtSupport::Application application(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fputs("Usage: CarluneHistoryWindowBench FILE...\n", stderr);
        return 2;
    }
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(QStringLiteral("reglages.ini")),
                       QSettings::IniFormat);
    HistoryWindow::MainWindow window(settings, QDateTime::currentDateTimeUtc().date());
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (clock.elapsed() > 60000) {
            std::fputs("CarluneHistoryWindowBench: the window was never shown\n", stderr);
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();

    qint64 opened = 0, lastTurn = -1, longestGap = 0, lastProgress = 0, longestProgressGap = 0;
    int progressCount = 0;
    bool reading = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (reading && lastTurn >= 0)
            longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    HistoryWindow::HistoryLoader &loader = window.Loader();
    QObject::connect(&loader, &HistoryWindow::HistoryLoader::Progress, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestProgressGap = std::max(longestProgressGap, now - lastProgress);
        lastProgress = now;
        ++progressCount;
    });
    int status = 0;
    const auto failed = [&] {
        status = 1;
        QCoreApplication::quit();
    };
    QObject::connect(&loader, &HistoryWindow::HistoryLoader::Refused, failed);
    QObject::connect(&loader, &HistoryWindow::HistoryLoader::Cancelled, failed);
    // Connected after the window's own slot: the tables are filled when it runs.
    QObject::connect(&loader, &HistoryWindow::HistoryLoader::Loaded, [&] {
        const qint64 filled = clock.nsecsElapsed();
        reading = false;
        // The reading's end, as the loop last turned, to the tables filled.
        const qint64 shownAfterReading = filled - lastTurn;
        // The last update to the reading's end: the bar still stands then.
        const qint64 lastStep = std::max<qint64>(0, lastTurn - lastProgress);
        window.repaint();
        const qint64 firstPainted = clock.nsecsElapsed();
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("Onglets"));
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            window.repaint();
        }
        const qint64 everyTab = clock.nsecsElapsed();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("{\"open_to_tables_filled_ms\": %.2f, \"open_to_first_table_painted_ms\": "
                    "%.2f, \"open_to_every_tab_painted_ms\": %.2f, "
                    "\"reading_end_to_tables_filled_ms\": %.2f, "
                    "\"longest_event_loop_gap_while_reading_ms\": %.2f, "
                    "\"progress_updates\": %d, \"longest_progress_interval_ms\": %.2f, "
                    "\"peak_resident_mib\": %.1f}\n",
                    Milliseconds(filled - opened), Milliseconds(firstPainted - opened),
                    Milliseconds(everyTab - opened), Milliseconds(shownAfterReading),
                    Milliseconds(longestGap), progressCount,
                    Milliseconds(std::max(longestProgressGap, lastStep)),
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        QCoreApplication::quit();
    });
    probe.start();
    QTimer::singleShot(0, [&] {
        opened = clock.nsecsElapsed();
        lastProgress = opened; // the bar is shown at 0 as the reading starts
        lastTurn = -1;
        reading = true;
        window.Open(files);
    });
    const int exitCode = application.exec();
    return status != 0 ? status : exitCode;
}
