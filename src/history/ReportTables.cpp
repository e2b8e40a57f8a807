#include "history/ReportTables.h"

#include "core/CheckRun.h"
#include "core/PrizeRanks.h"
#include "history/Money.h"
#include "history/Utf8.h"

#include <algorithm>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

std::string Count(unsigned count) { return std::to_string(count); }

// "5 + 2" for rank 1: what today's rank asks for.
std::string RankShares(std::uint8_t rank)
{
    return FoundText(CurrentGamePeriod().Ranks[rank - 1u]);
}

} // namespace

std::string RankCell(std::uint8_t rank) { return rank == 0 ? "-" : std::to_string(rank); }

TTable RankTable(const THistorySummary &summary, const THistoryMoney &money, TFormat format)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Grilles gagnantes", "Tirages étoile 12",
                  "Grilles gagnantes étoile 12", "Gains"});
    const TTally &usual = summary.Usual, &twelve = summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddRow({Count(rank), RankShares(rank), Count(usual.DrawsByRank[i]),
                      Count(usual.WinsByRank[i]), Count(twelve.DrawsByRank[i]),
                      Count(twelve.WinsByRank[i]),
                      AmountText(money.WinningsByTodaysRank[i], format)});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    table.AddRow({"Sans gain", "", Count(usual.NoPrize), "", Count(twelve.NoPrize), "", ""});
    table.AddRow({"Total", "", Count(usual.Draws), Count(usualWins), Count(twelve.Draws),
                  Count(twelveWins), AmountText(money.Total.Winnings, format)});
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

TDrawRows::TDrawRows(TFormat format, const std::vector<std::string> &fileNames)
    : FFormat(format), FNamesFiles(fileNames.size() > 1), FWidths{6, 10, 22, 13, 17, 14, 9}
{
    // "file:line", the line number given six places.
    if (FNamesFiles)
        for (const std::string &path : fileNames)
            FWidths[0] = std::max(FWidths[0], Utf8Width(path) + 1 + 6);
}

std::vector<std::string> TDrawRows::HeaderCells()
{
    return {"Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains", "Étoile 12"};
}

std::string TDrawRows::Header() const
{
    std::string header;
    AppendCells(header, HeaderCells());
    return header;
}

std::vector<std::string> TDrawRows::Cells(const TScoredDraw &scored,
                                          const std::string &fileName) const
{
    const TDrawOutcome &outcome = scored.Outcome;
    unsigned winning = 0;
    for (unsigned wins : outcome.WinsByRank)
        winning += wins;
    return {(FNamesFiles ? fileName + ":" : "") + std::to_string(scored.Draw.Line),
            scored.Draw.Date,
            Utf8FromWindows1252(TrimText(CombinationText(scored.Draw.Draw))),
            RankCell(outcome.BestRank),
            Count(winning),
            scored.Winnings ? AmountText(*scored.Winnings, FFormat) : "inconnu",
            outcome.StarTwelve ? "oui" : "non"};
}

void TDrawRows::Append(std::string &out, const TScoredDraw &scored,
                       const std::string &fileName) const
{
    AppendCells(out, Cells(scored, fileName));
}

void TDrawRows::AppendCells(std::string &out, const std::vector<std::string> &cells) const
{
    std::size_t c = 0;
    for (const std::string &cell : cells) {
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

} // namespace CarluneHistory
