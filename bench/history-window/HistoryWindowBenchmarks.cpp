// Where the history window's time goes when it opens a history: the reading
// through the engine, each table made and set in its model, the summary,
// the chart; then the real window, from Open to every table shown. Prints
// Markdown rows (measure, figure, detail): the median of the runs, wall time.
//
// Then the window's start on settings that remember 100 000 recent files,
// stage by stage, against settings left empty.
//
// Usage: CarluneHistoryWindowBenchmarks RUNS FILE...
#include "history-window/HistoryDocument.h"
#include "history-window/MainWindow.h"
#include "history-window/OpeningMemory.h"
#include "history-window/ReportTableModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace HistoryWindow;

namespace {

const QDate Today = QDate::currentDate();

double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

QString Duration(double seconds)
{
    return seconds >= 1 ? QString::number(seconds, 'f', 2) + QStringLiteral(" s")
                        : QString::number(seconds * 1000, 'f', 1) + QStringLiteral(" ms");
}

void Row(const QString &measure, double seconds, const QString &detail)
{
    QTextStream(stdout) << "| " << measure << " | " << Duration(seconds) << " | " << detail
                        << " |\n";
}

std::shared_ptr<const HistoryDocument> Load(const QStringList &paths)
{
    auto result = HistoryDocument::Load(paths, Today, {}, [] { return false; });
    if (auto *document = std::get_if<std::shared_ptr<const HistoryDocument>>(&result))
        return *document;
    std::fprintf(stderr, "the history was not read\n");
    std::exit(1);
}

// Each stage's times, in seconds.
using TStages = std::map<QString, std::vector<double>>;

void Time(TStages &stages, const QString &stage, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    stages[stage].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

// Where the start's time goes on settings whose list of recent files holds
// `recent` entries: the settings file read, the list taken from it, the
// recent files the window keeps, and the whole window made.
void SettingsRows(int runs, int recent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reglages.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        QStringList listed;
        for (int i = 0; i < recent; ++i)
            listed.push_back(folder.filePath(QStringLiteral("tirages%1.csv").arg(i)));
        if (recent != 0)
            settings.setValue(QStringLiteral("fichiers/recents"), listed);
    }
    TStages stages;
    const auto timed = [&](const QString &stage, const std::function<void()> &work) {
        Time(stages, stage, work);
    };
    // QSettings keeps the files it has read for the process: each run reads
    // a copy of its own.
    const auto copy = [&](int run, const char *stage) {
        const QString name = folder.filePath(QStringLiteral("%1-%2.ini").arg(stage).arg(run));
        QFile::copy(path, name);
        return name;
    };
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<QSettings> settings;
        QVariant value;
        const QString read = copy(run, "lu");
        timed(QStringLiteral("the settings file read"), [&] {
            settings = std::make_unique<QSettings>(read, QSettings::IniFormat);
            settings->contains(QStringLiteral("absent"));
        });
        timed(QStringLiteral("value(\"fichiers/recents\")"),
              [&] { value = settings->value(QStringLiteral("fichiers/recents")); });
        timed(QStringLiteral("its toStringList()"), [&] { value.toStringList(); });
        timed(QStringLiteral("OpeningMemory::RecentFiles()"),
              [&] { OpeningMemory(*settings).RecentFiles(); });
        const QString window = copy(run, "fenetre");
        timed(QStringLiteral("the window made, settings read included"), [&] {
            QSettings fresh(window, QSettings::IniFormat);
            MainWindow made(fresh, Today);
        });
    }
    const QString what = recent == 0 ? QStringLiteral("empty settings")
                                     : QStringLiteral("settings of %1 recent files").arg(recent);
    for (const auto &[stage, seconds] : stages)
        Row(QStringLiteral("history window start, %1: %2").arg(what, stage), Median(seconds),
            QStringLiteral("median of %1 runs, wall time, offscreen").arg(runs));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: CarluneHistoryWindowBenchmarks RUNS FILE...\n");
        return 2;
    }
    const int runs = std::max(1, arguments[1].toInt());
    const QStringList paths = arguments.mid(2);
    for (const int recent : {0, 100000})
        SettingsRows(runs, recent);
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(path).size();
    const QString what = QStringLiteral("%1 MB").arg(bytes / 1000000);

    TStages stages;
    const auto timed = [&](const QString &stage, const std::function<void()> &work) {
        Time(stages, stage, work);
    };
    const TPeriod all = WholeHistory();
    std::size_t draws = 0;
    for (int run = 0; run < runs; ++run) {
        std::shared_ptr<const HistoryDocument> document;
        timed(QStringLiteral("reading through the engine"), [&] { document = Load(paths); });
        ReportTableModel model;
        for (const auto &[kind, name] :
             {std::pair{TTableKind::Draws, "draws"}, std::pair{TTableKind::Ranks, "ranks"},
              std::pair{TTableKind::Years, "years"}, std::pair{TTableKind::Grids, "grids"},
              std::pair{TTableKind::Skipped, "lines skipped"}}) {
            TReportTable table;
            timed(QStringLiteral("the %1 table made").arg(name),
                  [&] { table = document->Table(kind, all); });
            if (kind == TTableKind::Draws)
                draws = static_cast<std::size_t>(table.Rows.size());
            timed(QStringLiteral("the %1 table set in its model").arg(name),
                  [&] { model.SetTable(std::move(table)); });
        }
        timed(QStringLiteral("the summary"), [&] { document->Summary(all); });
        timed(QStringLiteral("the chart's series and description"), [&] {
            document->Chart(all);
            document->ChartDescription(all);
        });
    }
    for (const auto &[stage, seconds] : stages)
        Row(QStringLiteral("history window, %1 history, %2 draws kept: %3")
                .arg(what)
                .arg(draws)
                .arg(stage),
            Median(seconds), QStringLiteral("median of %1 runs, wall time").arg(runs));

    // The real window, offscreen, from Open to the tables shown.
    QTemporaryDir folder;
    std::vector<double> opening, refresh;
    for (int run = 0; run < runs; ++run) {
        QSettings settings(folder.filePath(QStringLiteral("reglages%1.ini").arg(run)),
                           QSettings::IniFormat);
        MainWindow window(settings, Today);
        window.show();
        QApplication::processEvents();
        QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
        QElapsedTimer timer;
        timer.start();
        window.Open(paths);
        if (!loaded.wait(600000)) {
            std::fprintf(stderr, "the window did not load the history\n");
            return 1;
        }
        // The window's own slot has set every model; paint them once.
        QApplication::processEvents();
        opening.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        // Every table, the summary and the chart made again and shown.
        timer.restart();
        window.SetPeriod(all);
        QApplication::processEvents();
        refresh.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    Row(QStringLiteral("history window, %1 history: the period set again, every table, the "
                       "summary and the chart shown")
            .arg(what),
        Median(refresh), QStringLiteral("median of %1 runs, wall time, offscreen").arg(runs));
    Row(QStringLiteral("history window, %1 history: from Open to every table shown").arg(what),
        Median(opening),
        QStringLiteral("median of %1 runs, wall time, offscreen; aim at most 2 s").arg(runs));
    return 0;
}
