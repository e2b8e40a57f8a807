// The report of a history, one writer for every report, so that
// carlune-check and the window write the same bytes: the rows of the draws,
// and the tables of ranks, grids, years and counts.
#pragma once

#include "history/HistoryEngine.h"
#include "history/Table.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneHistory {

// "-" for no prize, else the rank's number.
std::string RankCell(std::uint8_t rank);

// A draw as the reports write it, in UTF-8: "12-20-45-38-02 ¤05 ¤02".
std::string DrawText(const SoftwareUtils::TCombination &draw);
// The same, appended to `out`.
void AppendDrawText(std::string &out, const SoftwareUtils::TCombination &draw);

// The typed cells of the reports, their texts as the reports write them.
TCell RankCellOf(std::uint8_t rank);
// What today's rank `rank` asks for: "5 + 2".
TCell FoundCellOf(std::uint8_t rank);
TCell DrawCellOf(const SoftwareUtils::TCombination &draw);
// `text` as read; a Date cell when `day` is known, else a text.
TCell DateCellOf(std::string_view text, const std::optional<std::chrono::sys_days> &day);
// "name:line" when several texts were read, else the line.
TCell LineCellOf(std::span<const std::string> textNames, std::size_t text, std::size_t line);

// One grid's win on one draw, in the draw's period.
struct TGridWin {
    std::size_t Grid = 0;               // 0 to 35
    std::uint8_t Rank = 0;              // the draw period's rank
    std::optional<std::int64_t> Payout; // nothing: the file gives none
};

// The grids that won on `scored`, in grid order.
std::vector<TGridWin> GridWins(const TScoredDraw &scored);

// What the closing tables are made of.
struct THistoryReport {
    const THistoryTotals &Totals;
    const THistoryCounts &Counts;
    const std::vector<std::string> &TextNames; // of the texts read, by their index
};

// Per today's rank, the draws and winning grids, apart for star 12, and the
// winnings; then the draws without a prize and the totals.
TTable RankTable(const THistoryReport &report, TFormat format);
// For each grid: the draws it won, per rank, what it won and its best draw;
// then the totals, whose winnings are the report's.
TTable GridTable(const THistoryReport &report, TFormat format);
// Per year, the draws, stake, winnings and net result; then the totals.
TTable YearTable(const THistoryReport &report, TFormat format);

enum class TReportBlock { Ranks, Grids, Years, Counts };

// One closing block: its table, and in text the lines that go with it. The
// counts say the grids cost `gridPriceCents`, or their price on each date,
// and which draws were `played`, when not every one.
void WriteReportBlock(std::ostream &out, TReportBlock block, const THistoryReport &report,
                      TFormat format, std::optional<std::int64_t> gridPriceCents,
                      const TPlayedDraws &played);

// What a row of the draws shows: a record's facts, to be kept and written
// later.
struct TDrawRowFacts {
    std::size_t Text = 0; // the draw's text, named when there are several
    std::size_t Line = 0;
    std::string_view Date; // as read; empty when the line gives none
    SoftwareUtils::TCombination Draw{};
    std::uint8_t BestRank = 0;
    unsigned WinningGrids = 0;
    std::optional<std::int64_t> Winnings; // nothing: unknown
    bool StarTwelve = false;
    bool Played = true;
};

TDrawRowFacts DrawRowFacts(const TScoredDraw &scored);

// The rows of the draws, one a record, written straight into a buffer: in
// text their columns have set widths, since the widest cell is not known
// before the end.
class TDrawRowWriter {
  public:
    // Without the column "Joué"; with it, one more.
    static constexpr std::size_t Columns = 7;

    // With more than one text, a row's line is named with its text. When
    // the player did not play every draw, a last column "Joué" tells which.
    TDrawRowWriter(TFormat format, std::span<const std::string> textNames,
                   const TPlayedDraws &played = {});

    std::span<const std::string_view> HeaderCells() const;
    // Appends the header, with its line end.
    void AppendHeader(std::string &out) const;
    // Appends the row, with its line end: the bytes AppendRow writes of its
    // cells.
    void Append(std::string &out, const TDrawRowFacts &row);
    void Append(std::string &out, const TScoredDraw &scored) { Append(out, DrawRowFacts(scored)); }
    // The cells of the row of `scored`; they last until the next call.
    std::span<const TCell> TypedCells(const TScoredDraw &scored);
    // Their texts; they last until the next call.
    std::span<const std::string_view> Cells(const TScoredDraw &scored);
    // Whether the rows have the column "Joué".
    bool PlayedColumn() const { return FPlayedColumn; }

  private:
    // What a row's line starts with, per text: "name:" in text; in CSV the
    // same, opening a quoted field when the name needs one.
    struct TLinePrefix {
        std::string Name; // "name:", for the cells
        std::string Text;
        std::size_t Width = 0;
        bool Quoted = false;
    };

    static constexpr std::size_t MostColumns = Columns + 1;

    std::size_t ColumnCount() const { return FPlayedColumn ? MostColumns : Columns; }

    TFormat FFormat;
    bool FPlayedColumn;
    std::vector<TLinePrefix> FLinePrefixes;
    std::array<std::size_t, MostColumns> FWidths;
    std::array<TCell, MostColumns> FTypedCells;
    std::array<std::string_view, MostColumns> FCells;
    std::string FRow; // where a row is laid out
};

} // namespace CarluneHistory
