// The history the window shows: the draws of the files opened, read by the
// engine, and what the engine makes of them for a period: the report's
// tables, the chart's series, the summary and the exports.
#pragma once

#include "history-window/MoneyChart.h"
#include "history-window/Period.h"
#include "history-window/ReportTableModel.h"
#include "history/OddsReport.h"
#include "history/PlayedDraws.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace HistoryWindow {

enum class TTableKind { Draws, Ranks, Years, Grids, Skipped, Chances };

// The tables of the chances' tab: each period's ranks, their chances beside
// random grids'; the winning grids expected and counted; the winnings.
enum class TChancesTable { Odds, Wins, Winnings };

// The odds of every period, today's first, counted once (OddsCount.h).
using TOdds = std::shared_ptr<const std::vector<CarluneHistory::TPeriodOdds>>;

// A file refused, and why: the opening keeps nothing of any file.
struct TRefusal {
    QString File;
    QStringList Reasons;
};

struct TCancelled {};

// The draws of one file, by date, to tell the draws new since the file's
// last opening.
struct TFileDates {
    QString Path;
    QVector<QDate> Dates;
};

// The draws new since the last opening, by date: the engine keeps one draw
// a date, so that a date names its row.
using TNewDraws = QSet<QDate>;

// What the 36 grids did on one draw, for the news of an update.
struct TDrawNews {
    QDate Date;
    int WinningGrids = 0;
    std::optional<std::int64_t> Winnings; // cents; none when a payout is unknown
    QDate ClaimBy;                        // the archive's last day to claim; invalid when none
    bool Played = true;                   // false: nothing counted, Winnings what it would have won
};

class HistoryDocument {
  public:
    class TData;

    // Bytes read so far, and of all the files.
    using TProgress = std::function<void(std::int64_t read, std::int64_t total)>;
    using TLoadResult = std::variant<std::shared_ptr<const HistoryDocument>, TRefusal, TCancelled>;

    // Reads every file through the engine, or none: the first file refused
    // ends the reading. `cancelled` is asked between chunks; `progress` is
    // called from the reading thread. Dated draws are checked against `today`.
    static TLoadResult Load(const QStringList &paths, const QDate &today, const TProgress &progress,
                            const std::function<bool()> &cancelled);

    explicit HistoryDocument(std::unique_ptr<TData> data);
    ~HistoryDocument();

    QStringList Paths() const;
    // The dated draws each file holds, in increasing order, once each: its
    // records, and the copies the engine dropped for a record of another
    // file (or of its own), for the next opening's comparison.
    QVector<TFileDates> FileDates() const;
    // The first and last draw dates; invalid when no draw is dated.
    QDate FirstDate() const;
    QDate LastDate() const;

    // Every figure counts the draws `played` only, as carlune-check's --joue,
    // --depuis and --pause; the draws' table shows the others too, marked.

    // The draws' table marks the rows of `newDraws`.
    TReportTable Table(TTableKind kind, const TPeriod &period, const TNewDraws &newDraws = {},
                       const CarluneHistory::TPlayedDraws &played = {}) const;
    TChartSeries Chart(const TPeriod &period,
                       const CarluneHistory::TPlayedDraws &played = {}) const;
    // The tables of the chances' tab over the draws of `period` played,
    // against `odds`; the average payouts those of every draw read.
    TReportTable ChancesTable(TChancesTable table, const TPeriod &period, const TOdds &odds,
                              const CarluneHistory::TPlayedDraws &played = {}) const;
    // What the tab says of its tables: what was counted, and how far the
    // band is to be trusted.
    QString ChancesNote(const TPeriod &period, const TOdds &odds,
                        const CarluneHistory::TPlayedDraws &played = {}) const;
    // What carlune-check --tableur --chances --historique writes for these
    // files, the draws of `period` played counted.
    QByteArray ChancesCsv(const TPeriod &period, const TOdds &odds,
                          const CarluneHistory::TPlayedDraws &played = {}) const;
    // The chart's figures, a month a row, as the window's table beside it.
    TReportTable ChartTable(const TPeriod &period,
                            const CarluneHistory::TPlayedDraws &played = {}) const;
    // The summary of the period, one sentence a line; it says which draws
    // were played, when not every one.
    // With `newDraws`, a line counts those of the period, the rows marked.
    QString Summary(const TPeriod &period, const TNewDraws &newDraws = {},
                    const CarluneHistory::TPlayedDraws &played = {}) const;
    // The chart's description for screen readers: its period and totals.
    QString ChartDescription(const TPeriod &period,
                             const CarluneHistory::TPlayedDraws &played = {}) const;

    // What carlune-check --tableur writes for the table over these draws.
    QByteArray SpreadsheetCsv(TTableKind kind, const TPeriod &period,
                              const CarluneHistory::TPlayedDraws &played = {}) const;
    // The chart's figures, a month a row, as the other spreadsheets are written.
    QByteArray MonthsCsv(const TPeriod &period,
                         const CarluneHistory::TPlayedDraws &played = {}) const;
    // What carlune-check --graphique writes for these draws.
    QByteArray ChartSvg(const TPeriod &period,
                        const CarluneHistory::TPlayedDraws &played = {}) const;

    // How many times a period's figures were summed through the engine: once
    // for all that one period shows.
    std::size_t FiguresMade() const;

    // The draw of `date`, as the grids scored it; none when no draw has it.
    std::optional<TDrawNews> DrawNews(const QDate &date,
                                      const CarluneHistory::TPlayedDraws &played = {}) const;

    // An amount as carlune-check writes it for people: "9 680,10 €".
    static QString AmountText(std::int64_t cents);

  private:
    std::unique_ptr<TData> FData;
};

} // namespace HistoryWindow
