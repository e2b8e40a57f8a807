#include "check/HistoryReport.h"

#include "check/CommandSupport.h"
#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "core/PrizeRanks.h"
#include "history/Money.h"
#include "history/Table.h"
#include "history/Utf8.h"

#include <algorithm>

namespace CarluneCheck {

using namespace CarluneHistory;
using namespace SoftwareUtils;

namespace {

constexpr std::string_view Unknown = "inconnu";

std::string Count(unsigned count) { return std::to_string(count); }

// An amount, or "inconnu" when some of what it adds had no payout.
std::string AmountCell(std::int64_t cents, bool unknown, TFormat format)
{
    return unknown ? std::string(Unknown) : AmountText(cents, format);
}

// "5 + 2" for rank 1: what today's rank asks for.
std::string RankShares(std::uint8_t rank)
{
    return FoundText(CurrentGamePeriod().Ranks[rank - 1u]);
}

// "file:line" when several files were read, else the line.
std::string LineCell(const std::vector<std::string> &fileNames, std::size_t file, std::size_t line)
{
    return (fileNames.size() > 1 ? fileNames[file] + ":" : "") + std::to_string(line);
}

TTable SummaryTable(const THistoryReport &report, TFormat format)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Grilles gagnantes", "Tirages étoile 12",
                  "Grilles gagnantes étoile 12", "Gains"});
    const THistorySummary &summary = report.Totals.Summary;
    const THistoryMoney &money = report.Totals.Money;
    const TTally &usual = summary.Usual, &twelve = summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddRow(
            {Count(rank), RankShares(rank), Count(usual.DrawsByRank[i]), Count(usual.WinsByRank[i]),
             Count(twelve.DrawsByRank[i]), Count(twelve.WinsByRank[i]),
             AmountCell(money.WinningsByTodaysRank[i], money.UnknownByTodaysRank[i] != 0, format)});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    table.AddRow({"Sans gain", "", Count(usual.NoPrize), "", Count(twelve.NoPrize), "", ""});
    table.AddRow({"Total", "", Count(usual.Draws), Count(usualWins), Count(twelve.Draws),
                  Count(twelveWins),
                  AmountCell(money.Total.Winnings, money.Total.UnknownWinnings != 0, format)});
    return table;
}

// For each grid: the draws it won, per rank, what it won and its best draw.
TTable GridTable(const TCommand &command, const THistoryReport &report)
{
    const TFormat format = command.Format;
    std::vector<std::string> header = {"Grille", "Comb", "Tirages gagnants"};
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank)
        header.push_back("R" + Count(rank));
    header.insert(header.end(), {"Gains", "Meilleur rang", "Meilleur tirage"});
    TTable table(std::move(header));
    const std::vector<TCombination> grids = BuiltInGrids();
    TGridTotals all;
    for (std::size_t g = 0; g < report.Totals.Grids.Grids().size(); ++g) {
        const TGridTotals &grid = report.Totals.Grids.Grids()[g];
        std::vector<std::string> row = {Count(static_cast<unsigned>(g + 1)),
                                        Utf8FromWindows1252(TrimText(CombinationText(grids[g]))),
                                        Count(grid.WinningDraws)};
        for (std::size_t i = 0; i < PrizeRankCount; ++i) {
            row.push_back(Count(grid.WinsByRank[i]));
            all.WinsByRank[i] += grid.WinsByRank[i];
        }
        const TGridBest &best = grid.Best;
        row.insert(row.end(),
                   {AmountCell(grid.Winnings, grid.UnknownWins != 0, format), RankCell(best.Rank),
                    best.Rank == 0 ? std::string()
                    : best.Date.empty()
                        ? "ligne " + LineCell(report.FileNames, best.File, best.Line)
                        : best.Date});
        table.AddRow(std::move(row));
        all.WinningDraws += grid.WinningDraws;
        AddExactly(all.Winnings, grid.Winnings);
        all.UnknownWins += grid.UnknownWins;
    }
    std::vector<std::string> total = {"Total", "", Count(all.WinningDraws)};
    for (const unsigned wins : all.WinsByRank)
        total.push_back(Count(wins));
    total.insert(total.end(), {AmountCell(all.Winnings, all.UnknownWins != 0, format), "", ""});
    table.AddRow(std::move(total));
    return table;
}

void WriteGrids(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    GridTable(command, report).Write(out, command.Format);
    if (command.Format == TFormat::Text)
        out << "R1 à R13 : tirages où la grille a gagné ce rang, aux rangs d'aujourd'hui\n";
}

TTable YearTable(const THistoryMoney &money, TFormat format)
{
    TTable table({"Année", "Tirages", "Mise", "Gains", "Résultat net"});
    const auto add = [&](const std::string &label, const TMoney &figures) {
        const bool unknown = figures.UnknownWinnings != 0;
        table.AddRow({label, Count(figures.Draws), AmountText(figures.Stake, format),
                      AmountCell(figures.Winnings, unknown, format),
                      AmountCell(figures.Net(), unknown, format)});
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
    const THistoryMoney &money = report.Totals.Money;
    const unsigned unknown = money.Total.UnknownWinnings;
    if (command.Format == TFormat::Csv) {
        TTable counts({"Lignes sautées", "Tirages lus deux fois", "Tirages gagnants sans rapport"});
        counts.AddRow({Count(report.Counts.Skipped), Count(report.Counts.Repeats), Count(unknown)});
        counts.Write(out, command.Format);
        return;
    }
    out << "Mise : " << GridCount << " grilles par tirage, à "
        << (command.GridPriceCents ? AmountText(*command.GridPriceCents, command.Format)
                                   : std::string("son prix à la date du tirage"))
        << "\nLignes sautées : " << report.Counts.Skipped
        << "\nTirages lus deux fois, comptés une fois : " << report.Counts.Repeats << '\n';
    if (money.NoPayouts())
        out << "Gains inconnus : " << NoPayoutsMessage() << '\n';
    else if (unknown != 0)
        out << "Tirages gagnants sans rapport des gains (gains inconnus) : " << unknown << '\n';
}

} // namespace

TDrawRows::TDrawRows(const TCommand &command, const std::vector<std::string> &fileNames)
    : FCommand(command), FFileNames(fileNames), FWidths{6, 10, 22, 13, 17, 14, 9}
{
    // "file:line", the line number given six places.
    if (FFileNames.size() > 1)
        for (const std::string &name : FFileNames)
            FWidths[0] = std::max(FWidths[0], Utf8Width(name) + 1 + 6);
    Append(FRow,
           {"Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains", "Étoile 12"});
    FSpool.Append(FRow);
}

void TDrawRows::Record(const TScoredDraw &scored)
{
    const TDrawOutcome &outcome = scored.Outcome;
    unsigned winning = 0;
    for (unsigned wins : outcome.WinsByRank)
        winning += wins;
    FRow.clear();
    Append(FRow, {LineCell(FFileNames, scored.Draw.File, scored.Draw.Line), scored.Draw.Date,
                  Utf8FromWindows1252(TrimText(CombinationText(scored.Draw.Draw))),
                  RankCell(outcome.BestRank), Count(winning),
                  scored.Winnings ? AmountText(*scored.Winnings, FCommand.Format) : Unknown,
                  outcome.StarTwelve ? "oui" : "non"});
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

void TDrawRows::Append(std::string &out, std::initializer_list<std::string_view> cells) const
{
    AppendRow(out, std::span(cells.begin(), cells.size()), FWidths, FCommand.Format);
}

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const TFormat format = command.Format;
    switch (command.Table) {
    case TTablePick::Draws:
        return;
    case TTablePick::Ranks:
        return SummaryTable(report, format).Write(out, format);
    case TTablePick::Grids:
        return WriteGrids(out, command, report);
    case TTablePick::Years:
        return YearTable(report.Totals.Money, format).Write(out, format);
    case TTablePick::Counts:
        return WriteCounts(out, command, report);
    case TTablePick::All:
        break;
    }
    out << '\n';
    SummaryTable(report, format).Write(out, format);
    out << '\n';
    WriteGrids(out, command, report);
    out << '\n';
    YearTable(report.Totals.Money, format).Write(out, format);
    out << '\n';
    WriteCounts(out, command, report);
}

} // namespace CarluneCheck
