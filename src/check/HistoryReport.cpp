#include "check/HistoryReport.h"

#include "check/CommandSupport.h"
#include "history/Money.h"
#include "history/ReportTables.h"
#include "history/Table.h"
#include "history/Utf8.h"
#include "core/CheckRun.h"
#include "core/PrizeRanks.h"

#include <algorithm>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

std::string Count(unsigned count) { return std::to_string(count); }

void WriteCounts(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const unsigned unknown = report.Money.Total.UnknownWinnings;
    if (command.Format == TFormat::Csv) {
        TTable counts({"Lignes sautées", "Tirages lus deux fois", "Tirages gagnants sans rapport"});
        counts.AddRow({Count(report.Skipped), Count(report.Repeats), Count(unknown)});
        counts.Write(out, command.Format);
        return;
    }
    out << "Mise : " << GridCount << " grilles par tirage, à "
        << (command.GridPriceCents ? AmountText(*command.GridPriceCents, command.Format)
                                   : std::string("son prix à la date du tirage"))
        << "\nLignes sautées : " << report.Skipped
        << "\nTirages lus deux fois, comptés une fois : " << report.Repeats << '\n';
    if (unknown != 0)
        out << "Tirages gagnants sans rapport des gains (gains non comptés) : " << unknown << '\n';
}

} // namespace

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const TFormat format = command.Format;
    switch (command.Table) {
    case TTablePick::Draws:
        return;
    case TTablePick::Ranks:
        return RankTable(report.Summary, report.Money, format).Write(out, format);
    case TTablePick::Years:
        return YearTable(report.Money, format).Write(out, format);
    case TTablePick::Counts:
        return WriteCounts(out, command, report);
    case TTablePick::All:
        break;
    }
    out << '\n';
    RankTable(report.Summary, report.Money, format).Write(out, format);
    out << '\n';
    YearTable(report.Money, format).Write(out, format);
    out << '\n';
    WriteCounts(out, command, report);
}

} // namespace CarluneCheck
