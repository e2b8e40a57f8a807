#include "check/HistoryReport.h"

namespace CarluneCheck {

using namespace CarluneHistory;

TDrawRows::TDrawRows(const TCommand &command, const std::vector<std::string> &textNames)
    : FWriter(command.Format, textNames)
{
    FWriter.AppendHeader(FRow);
    FSpool.Append(FRow);
}

void TDrawRows::Record(const TScoredDraw &scored)
{
    FRow.clear();
    FWriter.Append(FRow, scored);
    if (scored.LateAfter)
        FLate.push_back({*scored.LateAfter + 1, FRow}); // after the header
    else
        FSpool.Append(FRow);
}

void TDrawRows::WriteTo(std::ostream &out)
{
    FSpool.WriteTo(out, FLate);
    FLate.clear();
}

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const auto write = [&](TReportBlock block) {
        WriteReportBlock(out, block, report, command.Format, command.GridPriceCents);
    };
    switch (command.Table) {
    case TTablePick::Draws:
        return;
    case TTablePick::Ranks:
        return write(TReportBlock::Ranks);
    case TTablePick::Grids:
        return write(TReportBlock::Grids);
    case TTablePick::Years:
        return write(TReportBlock::Years);
    case TTablePick::Counts:
        return write(TReportBlock::Counts);
    case TTablePick::All:
        break;
    }
    for (const TReportBlock block :
         {TReportBlock::Ranks, TReportBlock::Grids, TReportBlock::Years, TReportBlock::Counts}) {
        out << '\n';
        write(block);
    }
}

} // namespace CarluneCheck
