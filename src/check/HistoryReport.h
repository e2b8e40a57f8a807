// What the history mode writes: the rows of the draws, as they are read, and
// the closing tables of ranks, grids, years and counts.
#pragma once

#include "check/Arguments.h"
#include "check/Spool.h"
#include "history/HistoryEngine.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace CarluneCheck {

// The rows of the draws, one a record, kept back in a spool until the run
// has succeeded: in text their columns have set widths, since the widest
// cell is not known before the end. A record handed over late is put back
// in the place where its draw was read.
class TDrawRows final : public CarluneHistory::TRecordSink {
  public:
    // `fileNames`: of the texts read, named in the rows when there are several.
    TDrawRows(const TCommand &command, const std::vector<std::string> &fileNames);

    void Record(const CarluneHistory::TScoredDraw &scored) override;
    // The header and every row. Throws EWriteFailed.
    void WriteTo(std::ostream &out);

  private:
    void Append(std::string &out, std::initializer_list<std::string_view> cells) const;

    const TCommand &FCommand;
    const std::vector<std::string> &FFileNames; // by their index
    std::array<std::size_t, 7> FWidths;
    TSpool FSpool;
    std::vector<TSpool::TInsert> FLate;
    std::string FRow;
};

struct THistoryReport {
    const CarluneHistory::THistoryTotals &Totals;
    const CarluneHistory::THistoryCounts &Counts;
    const std::vector<std::string> &FileNames; // of the texts read, by their index
};

// The tables after the rows, or the one `command.Table` picks.
void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report);

} // namespace CarluneCheck
