// The history window updating its draws, timed: the real window and its
// update (UpdateController, Updater) against the site that
// CARLUNE_UPDATE_BASE names, trusted by CARLUNE_UPDATE_CA (the row script
// starts it on 127.0.0.1), into an empty store: the first update (the page
// and the six archives, then the archives kept opened in the window), then
// the one that finds nothing new. For each, the time from the start to the
// window showing its end, and how long the event loop went without turning
// meanwhile: a precise timer of 1 ms is the probe, and each interval
// between two of its firings is kept (the longest, with the update's step
// it fell in, and the 99th percentile). Prints one JSON object; bench/update_window_rows.py makes
// table rows of it. Run on a display (tests/support/with-display.sh).
//
// Usage: CarluneHistoryUpdateBench
#include "history-window/MainWindow.h"
#include "history-window/UpdateController.h"
#include "qt-support/Application.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Milliseconds(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

struct TMeasure {
    bool Ok = false;
    qint64 Duration = 0;           // from the start to the window showing the end
    std::vector<qint64> Intervals; // between two turns of the loop, in ns
    qint64 Longest = 0;
    // The update's step as the longest interval ended: 0 the page, 1 to 6
    // an archive, -1 once the download had ended (the archives kept opened).
    int LongestStep = 0;
};

// One update from the window's menu, measured until its end is shown.
TMeasure Measure(HistoryWindow::MainWindow &window, QElapsedTimer &clock)
{
    HistoryWindow::UpdateController &updates = window.Updates();
    const auto *progress = window.findChild<QProgressBar *>(QStringLiteral("ProgressionMiseAJour"));
    TMeasure measure;
    qint64 lastTurn = -1;
    const auto keep = [&](qint64 interval) {
        measure.Intervals.push_back(interval);
        if (interval > measure.Longest) {
            measure.Longest = interval;
            measure.LongestStep = progress->isVisible() ? progress->value() / 1000 : -1;
        }
    };
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTurn >= 0)
            keep(now - lastTurn);
        lastTurn = now;
    });
    QEventLoop loop;
    const auto ended = QObject::connect(&updates, &HistoryWindow::UpdateController::Finished,
                                        [&](const CarluneUpdate::TUpdateReport &report) {
                                            measure.Ok = report.Ok;
                                            loop.quit();
                                        });
    // The last interval closed by the end itself: a stall just before it counts.
    const auto closeLast = [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTurn >= 0)
            keep(now - lastTurn);
    };
    probe.start();
    const qint64 start = clock.nsecsElapsed();
    lastTurn = start;
    QTimer::singleShot(0, &updates, &HistoryWindow::UpdateController::UpdateNow);
    loop.exec();
    measure.Duration = clock.nsecsElapsed() - start;
    closeLast();
    QObject::disconnect(ended);
    return measure;
}

std::string Json(const char *name, TMeasure measure)
{
    std::vector<qint64> &intervals = measure.Intervals;
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&](double fraction) {
        if (intervals.empty())
            return 0.0;
        const auto index = static_cast<std::size_t>(fraction * double(intervals.size() - 1));
        return Milliseconds(intervals[index]);
    };
    char text[512];
    std::snprintf(text, sizeof text,
                  "\"%s\": {\"ok\": %s, \"duration_ms\": %.2f, \"turns\": %zu, "
                  "\"longest_interval_ms\": %.2f, \"p99_interval_ms\": %.2f, "
                  "\"median_interval_ms\": %.2f, \"longest_interval_step\": %d}",
                  name, measure.Ok ? "true" : "false", Milliseconds(measure.Duration),
                  intervals.size(), intervals.empty() ? 0.0 : Milliseconds(intervals.back()),
                  at(0.99), at(0.5), measure.LongestStep);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QtSupport::Application application(argc, argv);
    if (qEnvironmentVariable("CARLUNE_UPDATE_BASE").isEmpty()) {
        std::fputs("CarluneHistoryUpdateBench: CARLUNE_UPDATE_BASE names no site\n", stderr);
        return 2;
    }
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("reglages.ini")), QSettings::IniFormat);
    HistoryWindow::MainWindow window(settings, QDateTime::currentDateTimeUtc().date());
    window.Updates().SetStoreFolder(folder.filePath(QStringLiteral("archives")));
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (clock.elapsed() > 60000) {
            std::fputs("CarluneHistoryUpdateBench: the window was never shown\n", stderr);
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();

    const TMeasure first = Measure(window, clock);
    const TMeasure again = Measure(window, clock);
    std::printf("{%s, %s}\n", Json("first", first).c_str(), Json("nothing_new", again).c_str());
    return first.Ok && again.Ok ? 0 : 1;
}
