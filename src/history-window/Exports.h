// The exports of what the window shows: a table as carlune-check --tableur
// writes it, the chart as SVG or PNG; the save dialog with the name proposed
// and the folder of the last export, kept in the settings; the news of the
// export, or the message box of its failure.
//
// Each export is written whole or not at all, never over a file open here,
// nor into a folder, a device or a FIFO: the writes return empty when
// written, else the message that says why not, naming the file, in
// carlune-check's words.
#pragma once

#include "history-window/HistoryDocument.h"
#include "history-window/Period.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class QSettings;
class QWidget;

namespace HistoryWindow {

class Announcements;
struct TChartSeries;

// A table to export: one of the tabs' tables, or none for the chart's table
// of months.
using TExportedTable = std::optional<TTableKind>;

class Exports {
    Q_DECLARE_TR_FUNCTIONS(Exports)
  public:
    // `window` owns the dialogs; `settings` keeps the folder of the last
    // export; `news` tells what was written.
    Exports(QWidget *window, QSettings &settings, Announcements &news)
        : FWindow(window), FSettings(settings), FNews(news)
    {
    }

    // `document` is null when no history is open; the figures count the
    // draws `played`. The chances' table needs `odds`: refused while they
    // are counted.
    static QString WriteTable(const HistoryDocument *document, const TPeriod &period,
                              const CarluneHistory::TPlayedDraws &played, TExportedTable table,
                              const QString &path, const TOdds &odds = {});
    static QString WriteChartSvg(const HistoryDocument *document, const TPeriod &period,
                                 const CarluneHistory::TPlayedDraws &played, const QString &path);
    static QString WriteChartPng(const HistoryDocument *document, const TChartSeries &series,
                                 const QString &path);

    // The name the table's save dialog proposes.
    static QString ProposedName(TExportedTable table);
    // What the status bar adds once the draws' table is exported: the
    // columns on screen that carlune-check's table has not.
    static QString DrawsNote();

    // Writes the file chosen in a save dialog with `write`, which writes
    // what the window shows once the dialog has closed, and tells. The
    // dialog proposes the folder of the last export, else that of
    // `document`'s first file; and for a table, the table's name.
    using TWrite = std::function<QString(const QString &path)>;
    void TableFromDialog(const HistoryDocument *document, TExportedTable table,
                         const TWrite &write);
    void ChartFromDialog(const HistoryDocument *document, bool svg, const TWrite &write);

  private:
    // The path chosen in a save dialog that proposes `name` in the folder
    // of the last export, or of the file open; empty when none was chosen.
    QString AskPath(const HistoryDocument *document, const QString &title, const QString &filter,
                    const QString &name);
    // Says in the status bar that `path` was written, with `note`; or shows
    // `failure` in a message box.
    void Ended(const QString &path, const QString &failure, const QString &note);

    QWidget *FWindow;
    QSettings &FSettings;
    Announcements &FNews;
};

} // namespace HistoryWindow
