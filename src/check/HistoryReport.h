// What the history mode writes: the rows of the draws, as they are read, and
// the closing tables of ranks, grids, years and counts, in their order.
#pragma once

#include "check/Arguments.h"
#include "check/Spool.h"
#include "history/HistoryEngine.h"
#include "history/LateRecords.h"
#include "history/ReportTables.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace CarluneCheck {

// The rows of the draws, one a record, kept back until the run has
// succeeded: each row's facts in a few bytes, in a spool, written as rows at
// the end. A record handed over late is put back in the place where its
// draw was read.
class TDrawRows final : public CarluneHistory::TRecordSink {
  public:
    // `textNames`: of the texts read, named in the rows when there are several;
    // `inMemory`: the spool's bytes kept in memory (check/Spool.h).
    TDrawRows(const TCommand &command, const std::vector<std::string> &textNames,
              std::size_t inMemory = std::size_t{4} << 20);

    void Record(const CarluneHistory::TScoredDraw &scored) override;
    // The header and every row. Throws EWriteFailed.
    void WriteTo(std::ostream &out);

  private:
    CarluneHistory::TDrawRowWriter FWriter;
    TSpool FSpool;
    CarluneHistory::TLateRecords<std::string> FLate; // their facts
    std::string FFacts;
    bool FTexts;           // several, named in the rows
    bool FPlayedColumn;    // the rows tell which draws were played
    std::size_t FLine = 0; // of the last record spooled
};

using CarluneHistory::THistoryReport;

// The tables after the rows, or the one `command.Table` picks.
void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report);

} // namespace CarluneCheck
