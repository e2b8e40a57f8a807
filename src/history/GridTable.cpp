/*
 * Scores each grid against every draw and sums the results per grid. GridWins matches each grid
 * with a draw's numbers and keeps those reaching a prize rank in the draw's period; Add folds
 * those wins into FTotals, whose entries line up index for index with FGrids; Table then lays out
 * one row per grid and a final total row.
 */
#include "history/GridTable.h"

#include "core/PrizeRanks.h"
#include "history/Money.h"
#include "history/Utf8.h"

namespace CarluneHistory {

using namespace SoftwareUtils;

std::vector<TGridWin> GridWins(std::span<const TCombination> grids, const TScoredDraw &scored)
{
    std::vector<TGridWin> wins;
    // No grid won on this draw, so matching each one would find nothing.
    if (scored.Outcome.BestRank == 0)
        return wins;
    for (std::size_t grid = 0; grid < grids.size(); ++grid) {
        const TFound found = SharedValues(scored.Draw.Draw, grids[grid]);
        // Rank 0 means what the grid found wins nothing in the draw's period.
        const std::uint8_t rank = PrizeRankIn(scored.Period, found);
        if (rank == 0)
            continue;
        // PayoutCents is indexed by rank - 1: rank 1 reads cell 0.
        const std::int64_t payout = scored.Draw.PayoutCents[rank - 1u];
        wins.push_back({grid, rank, PrizeRank(found),
                        payout == UnknownPayout ? std::nullopt : std::optional(payout)});
    }
    return wins;
}

TGridTable::TGridTable(std::vector<TCombination> grids)
    : FGrids(std::move(grids)), FTotals(FGrids.size())
{
}

void TGridTable::Add(const TScoredDraw &scored)
{
    for (const TGridWin &win : GridWins(FGrids, scored)) {
        TGridTotal &total = FTotals[win.Grid];
        ++total.WinningDraws;
        // A win whose today's rank is 0 still counts as a winning draw, but in no rank column and
        // never as the best.
        if (win.TodaysRank != 0)
            ++total.WinsByTodaysRank[win.TodaysRank - 1u];
        // The draw's winnings count whole or not at all, as in the report.
        if (scored.Winnings)
            AddExactly(total.Winnings, *win.Payout);
        else
            ++total.UnknownWinnings;
        // A lower rank replaces the best; on an equal rank only an earlier dated draw replaces it,
        // and an undated draw never does. Example: rank 3 on 10/05/2020, then rank 3 on
        // 02/05/2020, leaves 02/05/2020.
        if (win.TodaysRank != 0 && (total.BestRank == 0 || win.TodaysRank < total.BestRank ||
                                    (win.TodaysRank == total.BestRank && scored.Draw.Day &&
                                     (!total.BestDay || *scored.Draw.Day < *total.BestDay)))) {
            total.BestRank = win.TodaysRank;
            total.BestDate = scored.Draw.Date;
            total.BestDay = scored.Draw.Day;
        }
    }
}

TTable TGridTable::Table(TFormat format) const
{
    std::vector<std::string> header = {"Grille", "Combinaison", "Tirages gagnants"};
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank)
        header.push_back("Rang " + std::to_string(rank));
    for (const char *name : {"Gains", "Gains inconnus", "Meilleur rang", "Meilleur tirage"})
        header.push_back(name);
    TTable table(std::move(header));
    // Sums the rows; its best rank and dates stay unused, and the total row leaves those cells
    // blank.
    TGridTotal sum;
    for (std::size_t grid = 0; grid < FTotals.size(); ++grid) {
        const TGridTotal &total = FTotals[grid];
        std::vector<std::string> row = {
            std::to_string(grid + 1), Utf8FromWindows1252(TrimText(CombinationText(FGrids[grid]))),
            std::to_string(total.WinningDraws)};
        for (std::size_t i = 0; i < PrizeRankCount; ++i) {
            row.push_back(std::to_string(total.WinsByTodaysRank[i]));
            sum.WinsByTodaysRank[i] += total.WinsByTodaysRank[i];
        }
        row.push_back(AmountText(total.Winnings, format));
        row.push_back(std::to_string(total.UnknownWinnings));
        row.push_back(total.BestRank == 0 ? "-" : std::to_string(total.BestRank));
        row.push_back(total.BestDate);
        table.AddRow(std::move(row));
        sum.WinningDraws += total.WinningDraws;
        // AddExactly may throw here too, when the grids' winnings together grow too large.
        AddExactly(sum.Winnings, total.Winnings);
        sum.UnknownWinnings += total.UnknownWinnings;
    }
    std::vector<std::string> row = {"Total", "", std::to_string(sum.WinningDraws)};
    for (const unsigned wins : sum.WinsByTodaysRank)
        row.push_back(std::to_string(wins));
    row.push_back(AmountText(sum.Winnings, format));
    row.push_back(std::to_string(sum.UnknownWinnings));
    // Blank best rank and best draw, so the total row has as many cells as the header.
    row.push_back("");
    row.push_back("");
    table.AddRow(std::move(row));
    return table;
}

} // namespace CarluneHistory
