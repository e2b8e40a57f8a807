// A period change in the history window, timed with Google Benchmark: the
// real window, offscreen, shown with a history, its period set in turn to
// the whole history and to its first half, each time every table, the
// summary and the chart made again and the events handled.
//
// Usage: CarluneHistoryPeriodBenchmarks [benchmark options] [FILE...]; with
// no file, the operator's 2020 archive of tests/data.
#include "history-window/HistoryLoader.h"
#include "history-window/MainWindow.h"
#include "qt-support/Application.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace HistoryWindow;

namespace {

QStringList Files;

void PeriodChange(benchmark::State &state)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("reglages.ini")), QSettings::IniFormat);
    MainWindow window(settings, QDate::currentDate());
    window.show();
    QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
    window.Open(Files);
    if (!loaded.wait(600000)) {
        state.SkipWithError("the window did not load the history");
        return;
    }
    QCoreApplication::processEvents();
    const auto document = window.Document();
    const QDate first = document->FirstDate(), last = document->LastDate();
    const TPeriod half{first, first.addDays(first.daysTo(last) / 2)};
    bool whole = false;
    for (auto _ : state) {
        window.SetPeriod(whole ? WholeHistory() : half);
        QCoreApplication::processEvents();
        whole = !whole;
    }
}
BENCHMARK(PeriodChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtSupport::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        Files.push_back(QString::fromLocal8Bit(argv[i]));
    if (Files.isEmpty())
        Files.push_back(QStringLiteral(CARLUNE_BENCH_ARCHIVE));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
