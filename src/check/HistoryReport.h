// What the history mode writes: the rows of the draws, as they are read, and
// the closing tables of ranks, years and counts.
#pragma once

#include "check/Arguments.h"
#include "history/HistorySummary.h"
#include "history/ReportTables.h"

#include <ostream>
#include <string>

namespace CarluneCheck {

using CarluneHistory::TDrawRows;

struct THistoryReport {
    const CarluneHistory::THistorySummary &Summary;
    const CarluneHistory::THistoryMoney &Money;
    unsigned Skipped = 0, Repeats = 0;
};

// The tables after the rows, or the one `command.Table` picks.
void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report);

} // namespace CarluneCheck
