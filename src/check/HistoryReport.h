// What the history mode writes: the rows of the draws, as they are read, and
// the closing tables of ranks, years and counts.
#pragma once

#include "check/Arguments.h"
#include "history/HistorySummary.h"

#include <array>
#include <ostream>
#include <string>

namespace CarluneCheck {

// The rows of the draws, written as they are read: in text their columns
// have set widths, since the widest cell is not known before the end.
class TDrawRows {
  public:
    explicit TDrawRows(const TCommand &command);

    std::string Header() const;
    // Appends the row of `scored`, read from `fileName`, with its line end.
    void Append(std::string &out, const CarluneHistory::TScoredDraw &scored, const std::string &fileName) const;

  private:
    void AppendCells(std::string &out, std::initializer_list<std::string_view> cells) const;

    TFormat FFormat;
    bool FNamesFiles;
    std::array<std::size_t, 7> FWidths;
};

struct THistoryReport {
    const CarluneHistory::THistorySummary &Summary;
    const CarluneHistory::THistoryMoney &Money;
    unsigned Skipped = 0, Repeats = 0;
};

// The tables after the rows, or the one `command.Table` picks.
void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report);

} // namespace CarluneCheck
