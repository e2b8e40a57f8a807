// The tables of a history's report, as cells: the rows of the draws, the
// ranks and the years. One writer for every report, so that the command
// line and the window write the same bytes.
#pragma once

#include "history/HistorySummary.h"
#include "history/Table.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CarluneHistory {

// "-" for no prize, else the rank's number.
std::string RankCell(std::uint8_t rank);

// Per today's rank, the draws and winning grids, apart for star 12, and the
// winnings; then the draws without a prize and the totals.
TTable RankTable(const THistorySummary &summary, const THistoryMoney &money, TFormat format);
// Per year, the draws, stake, winnings and net result; then the totals.
TTable YearTable(const THistoryMoney &money, TFormat format);

// The rows of the draws, written as they are read: in text their columns
// have set widths, since the widest cell is not known before the end.
class TDrawRows {
  public:
    // With more than one file, a row's line is named with its file.
    TDrawRows(TFormat format, const std::vector<std::string> &fileNames);

    static std::vector<std::string> HeaderCells();
    std::string Header() const;
    // The cells of the row of `scored`, read from `fileName`.
    std::vector<std::string> Cells(const TScoredDraw &scored, const std::string &fileName) const;
    // Appends the row of `scored`, read from `fileName`, with its line end.
    void Append(std::string &out, const TScoredDraw &scored, const std::string &fileName) const;

  private:
    void AppendCells(std::string &out, const std::vector<std::string> &cells) const;

    TFormat FFormat;
    bool FNamesFiles;
    std::array<std::size_t, 7> FWidths;
};

} // namespace CarluneHistory
