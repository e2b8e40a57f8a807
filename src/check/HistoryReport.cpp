#include "check/HistoryReport.h"

#include "check/CommandSupport.h"
#include "history/Money.h"
#include "history/ShellQuoting.h"
#include "check/Table.h"
#include "history/Utf8.h"
#include "core/CheckRun.h"
#include "core/PrizeRanks.h"

#include <algorithm>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

std::string Count(unsigned count) { return std::to_string(count); }

// "5 + 2" for rank 1: what today's rank asks for.
std::string RankShares(std::uint8_t rank) { return FoundText(CurrentGamePeriod().Ranks[rank - 1u]); }

TTable SummaryTable(const THistoryReport &report, TFormat format)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Grilles gagnantes", "Tirages étoile 12",
                  "Grilles gagnantes étoile 12", "Gains"});
    const TTally &usual = report.Summary.Usual, &twelve = report.Summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddRow({Count(rank), RankShares(rank), Count(usual.DrawsByRank[i]),
                      Count(usual.WinsByRank[i]), Count(twelve.DrawsByRank[i]),
                      Count(twelve.WinsByRank[i]),
                      AmountText(report.Money.WinningsByTodaysRank[i], format)});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    table.AddRow({"Sans gain", "", Count(usual.NoPrize), "", Count(twelve.NoPrize), "", ""});
    table.AddRow({"Total", "", Count(usual.Draws), Count(usualWins), Count(twelve.Draws),
                  Count(twelveWins), AmountText(report.Money.Total.Winnings, format)});
    return table;
}

TTable YearTable(const THistoryMoney &money, TFormat format)
{
    TTable table({"Année", "Tirages", "Mise", "Gains", "Résultat net"});
    const auto add = [&](const std::string &label, const TMoney &figures) {
        table.AddRow({label, Count(figures.Draws), AmountText(figures.Stake, format),
                      AmountText(figures.Winnings, format), AmountText(figures.Net(), format)});
    };
    for (const auto &[year, figures] : money.ByYear)
        if (year != THistoryMoney::UndatedYear)
            add(std::to_string(year), figures);
    if (const auto undated = money.ByYear.find(THistoryMoney::UndatedYear);
        undated != money.ByYear.end())
        add("sans date", undated->second);
    add("Total", money.Total);
    return table;
}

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

TDrawRows::TDrawRows(const TCommand &command)
    : FFormat(command.Format), FNamesFiles(command.HistoryPaths.size() > 1),
      FWidths{6, 10, 22, 13, 17, 14, 9}
{
    // "file:line", the line number given six places.
    if (FNamesFiles)
        for (const std::string &path : command.HistoryPaths)
            FWidths[0] = std::max(FWidths[0], Utf8Width(ShownOnOneLine(path)) + 1 + 6);
}

std::string TDrawRows::Header() const
{
    std::string header;
    AppendCells(header, {"Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains",
                         "Étoile 12"});
    return header;
}

void TDrawRows::Append(std::string &out, const TScoredDraw &scored,
                       const std::string &fileName) const
{
    const TDrawOutcome &outcome = scored.Outcome;
    unsigned winning = 0;
    for (unsigned wins : outcome.WinsByRank)
        winning += wins;
    const std::string line =
        (FNamesFiles ? fileName + ":" : "") + std::to_string(scored.Draw.Line);
    AppendCells(out, {line, scored.Draw.Date,
                      Utf8FromWindows1252(TrimText(CombinationText(scored.Draw.Draw))),
                      RankCell(outcome.BestRank), Count(winning),
                      scored.Winnings ? AmountText(*scored.Winnings, FFormat) : "inconnu",
                      outcome.StarTwelve ? "oui" : "non"});
}

void TDrawRows::AppendCells(std::string &out, std::initializer_list<std::string_view> cells) const
{
    std::size_t c = 0;
    for (const std::string_view cell : cells) {
        if (FFormat == TFormat::Csv) {
            if (c++ != 0)
                out += ';';
            AppendCsvField(out, cell);
            continue;
        }
        if (c != 0)
            out += "  ";
        out += cell;
        const std::size_t width = Utf8Width(cell);
        if (width < FWidths[c])
            out.append(FWidths[c] - width, ' ');
        ++c;
    }
    out.erase(out.find_last_not_of(' ') + 1);
    out += '\n';
}

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const TFormat format = command.Format;
    switch (command.Table) {
    case TTablePick::Draws:
        return;
    case TTablePick::Ranks:
        return SummaryTable(report, format).Write(out, format);
    case TTablePick::Years:
        return YearTable(report.Money, format).Write(out, format);
    case TTablePick::Counts:
        return WriteCounts(out, command, report);
    case TTablePick::All:
        break;
    }
    out << '\n';
    SummaryTable(report, format).Write(out, format);
    out << '\n';
    YearTable(report.Money, format).Write(out, format);
    out << '\n';
    WriteCounts(out, command, report);
}

} // namespace CarluneCheck
