/*
 * Builds the tables of a history report and writes its per-draw rows. RankTable, GridTable and
 * YearTable each turn the report's totals into a TTable whose last row is "Total", and
 * WriteReportBlock writes the one block it is asked for in text or CSV. TDrawRowWriter writes one
 * row per scored draw in two ways. TypedCells reuses its own cell buffers from row to row, and
 * Append builds the row byte by byte in a reused buffer, padding each column in text form or
 * ending it with ';' in CSV. Both ways write the draw with PutWholeDrawText and fall back to the
 * core's text when the draw is not whole.
 */
#include "history/ReportTables.h"

#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "core/PrizeRanks.h"
#include "history/Money.h"
#include "history/Utf8.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// Plain digits, used where CSV needs them, while the text form of RankTable uses CountText.
std::string Count(unsigned count) { return std::to_string(count); }

TCell CountCell(unsigned count) { return TCell::Number(std::uint64_t{count}); }

void AppendNumber(std::string &out, std::uint64_t number)
{
    // Twenty bytes hold the largest 64-bit value (20 digits), so to_chars cannot run out of room
    // here.
    char digits[20];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

// An amount, or "inconnu" when some of what it adds had no payout.
TCell AmountCell(std::int64_t cents, bool unknown, TFormat format)
{
    // When any part of the sum had no payout, the partial sum in cents is dropped and the cell
    // carries no amount at all.
    return TCell::Amount(unknown ? std::nullopt : std::optional(cents), format);
}

// The most bytes a draw's text takes when whole: two digits a number, or
// three, each with its separator, and two bytes the star sign.
constexpr std::size_t DrawTextMost = CombinationPositions * 6;

// The one writer of a whole draw's text, "12-20-45-38-02 ¤05 ¤02", put at
// `at`: two digits at least each, the star sign two bytes. Returns its end
// and, in `width`, its width in characters; nothing when the draw is short
// of a number or a star, which the core writes.
char *PutWholeDrawText(char *at, const TCombination &draw, std::size_t &width)
{
    // Draws and grids have their values at the same places in every period.
    const TGameRules &rules = EuroMillionsRules;
    // A range starting at position 0, or whose first position is past its last, counts as not
    // whole, so such rules always take the fallback text.
    const auto whole = [&](unsigned first, unsigned last) {
        if (first == 0 || first > last)
            return false;
        for (unsigned i = first; i <= last; ++i)
            if (draw[i] == 0)
                return false;
        return true;
    };
    if (!whole(rules.FirstNumberPos, rules.LastNumberPos) ||
        !whole(rules.FirstStarPos, rules.LastStarPos))
        return nullptr;
    char *const begin = at;
    // Values under 10 get a leading '0' (5 gives "05", 45 gives "45"), and three bytes of room let
    // to_chars write any value up to 255.
    const auto twoDigits = [&](std::uint8_t value) {
        if (value < 10)
            *at++ = '0';
        at = std::to_chars(at, at + 3, value).ptr;
    };
    for (unsigned i = rules.FirstNumberPos; i <= rules.LastNumberPos; ++i) {
        if (i != rules.FirstNumberPos)
            *at++ = '-';
        twoDigits(draw[i]);
    }
    // A space then ¤, which takes two bytes in UTF-8: three bytes for two characters.
    constexpr std::string_view star = " \u00A4";
    for (unsigned i = rules.FirstStarPos; i <= rules.LastStarPos; ++i) {
        at = std::copy(star.begin(), star.end(), at);
        twoDigits(draw[i]);
    }
    // Each star sign takes one byte more than its one character, since star.size() - 2 is 1.
    // "12-20-45-38-02 ¤05 ¤02" is 14 + 2 × 5 = 24 bytes, so its width is 24 - 2 = 22, the draw
    // column's starting width.
    width = static_cast<std::size_t>(at - begin) -
            (rules.LastStarPos - rules.FirstStarPos + 1u) * (star.size() - 2);
    return at;
}

// One entry more than Columns: HeaderCells cuts it to ColumnCount(), so "Joué" shows only when
// that count includes the played column.
constexpr std::array<std::string_view, TDrawRowWriter::Columns + 1> DrawHeader = {
    "Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains", "Étoile 12", "Joué"};

} // namespace

// Rank 0 means no rank was reached and is shown as "-".
std::string RankCell(std::uint8_t rank) { return rank == 0 ? "-" : std::to_string(rank); }

void AppendDrawText(std::string &out, const TCombination &draw)
{
    const std::size_t size = out.size();
    // Grows `out` by the most a whole draw can take and writes in place. It then shrinks to the
    // real end, or back to the old size before the core's text is appended, trimmed and converted
    // from Windows-1252 to UTF-8.
    out.resize(size + DrawTextMost);
    std::size_t width = 0;
    if (const char *end = PutWholeDrawText(out.data() + size, draw, width)) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return;
    }
    // A draw short of a number or a star, as the core writes it.
    out.resize(size);
    out += Utf8FromWindows1252(TrimText(CombinationText(draw, EuroMillionsRules)));
}

TCell RankCellOf(std::uint8_t rank)
{
    return {TCellKind::Rank, rank, true, false, 0, {}, {}, RankCell(rank)};
}

TCell FoundCellOf(std::uint8_t rank)
{
    // Ranks count from 1, as RankTable passes them, so rank 1 reads entry 0 of the current game
    // period's ranks.
    const TFound &found = CurrentGamePeriod().Ranks[rank - 1u];
    return {TCellKind::Found, rank, true, false, 0, found, {}, FoundText(found)};
}

TCell DrawCellOf(const TCombination &draw)
{
    return {TCellKind::Draw, 0, true, false, 0, {}, draw, DrawText(draw)};
}

TCell DateCellOf(std::string_view text, const std::optional<std::chrono::sys_days> &day)
{
    // Without a day the date stays plain text. With one, the cell's value is its count of days
    // since the epoch.
    if (!day)
        return TCell::Of(std::string(text));
    return {TCellKind::Date,  day->time_since_epoch().count(), true, false, 0, {}, {},
            std::string(text)};
}

TCell LineCellOf(std::span<const std::string> textNames, std::size_t text, std::size_t line)
{
    const bool named = textNames.size() > 1 && text < textNames.size();
    return {TCellKind::Line,
            static_cast<std::int64_t>(line),
            true,
            named,
            text,
            {},
            {},
            (named ? textNames[text] + ":" : "") + std::to_string(line)};
}

std::string DrawText(const TCombination &draw)
{
    std::string text;
    AppendDrawText(text, draw);
    return text;
}

std::vector<TGridWin> GridWins(const TScoredDraw &scored)
{
    std::vector<TGridWin> wins;
    const TDrawOutcome &outcome = scored.Outcome;
    // Stops at the shorter of the period's ranks and the outcome's counts, so a period with fewer
    // ranks never reads past its own.
    for (std::size_t i = 0; i < std::min(scored.Period.Ranks.size(), outcome.GridsByRank.size());
         ++i) {
        const std::int64_t payout = scored.Draw.PayoutCents[i];
        // Each GridsByRank entry is a mask of grid indexes. `grids &= grids - 1` clears the lowest
        // set bit and countr_zero names it, so mask 0b1010 yields grids 1 and 3 at rank i + 1.
        for (std::uint64_t grids = outcome.GridsByRank[i]; grids != 0; grids &= grids - 1)
            wins.push_back({static_cast<std::size_t>(std::countr_zero(grids)),
                            static_cast<std::uint8_t>(i + 1),
                            payout == UnknownPayout ? std::nullopt : std::optional(payout)});
    }
    // Wins come out per rank first, so sorting puts each grid's wins together, in grid order.
    std::sort(wins.begin(), wins.end(),
              [](const TGridWin &a, const TGridWin &b) { return a.Grid < b.Grid; });
    return wins;
}

TTable RankTable(const THistoryReport &report, TFormat format)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Grilles gagnantes", "Tirages étoile 12",
                  "Grilles gagnantes étoile 12", "Gains"});
    const THistorySummary &summary = report.Totals.Summary;
    const THistoryMoney &money = report.Totals.Money;
    const TTally &usual = summary.Usual, &twelve = summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    // Ranks run from 1 to PrizeRankCount, and the wins of each kind are summed for the Total row.
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddCells(
            {RankCellOf(rank), FoundCellOf(rank), CountCell(usual.DrawsByRank[i]),
             CountCell(usual.WinsByRank[i]), CountCell(twelve.DrawsByRank[i]),
             CountCell(twelve.WinsByRank[i]),
             AmountCell(money.WinningsByTodaysRank[i], money.UnknownByTodaysRank[i] != 0, format)});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    // Draws that won no prize, with only their counts filled in.
    table.AddCells({TCell::Of("Sans gain"), TCell::Of(""), CountCell(usual.NoPrize), TCell::Of(""),
                    CountCell(twelve.NoPrize), TCell::Of(""), TCell::Of("")});
    // Each column sums its own draws, those with star 12 apart: the row says
    // how many there are in all, lest its "Tirages" read as the whole.
    const unsigned draws = usual.Draws + twelve.Draws;
    // Singular for 0 and 1 draws ("1 tirage en tout"), plural from 2 ("3 tirages en tout"). Digits
    // group through CountText only in text form.
    const std::string all = (format == TFormat::Text ? CountText(draws) : Count(draws)) +
                            (draws < 2 ? " tirage en tout" : " tirages en tout");
    table.AddCells({TCell::Of("Total"), TCell::Of(all), CountCell(usual.Draws),
                    CountCell(usualWins), CountCell(twelve.Draws), CountCell(twelveWins),
                    AmountCell(money.Total.Winnings, money.Total.UnknownWinnings != 0, format)});
    return table;
}

TTable GridTable(const THistoryReport &report, TFormat format)
{
    std::vector<std::string> header = {"Grille", "Comb", "Tirages gagnants"};
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank)
        header.push_back("R" + Count(rank));
    // The header reads Grille, Comb, Tirages gagnants, R1 up to R<PrizeRankCount>, then Gains,
    // Meilleur rang and Meilleur tirage.
    header.insert(header.end(), {"Gains", "Meilleur rang", "Meilleur tirage"});
    TTable table(std::move(header));
    const std::vector<TCombination> grids = BuiltInGrids();
    TGridTotals all;
    for (std::size_t g = 0; g < report.Totals.Grids.Grids().size(); ++g) {
        const TGridTotals &grid = report.Totals.Grids.Grids()[g];
        // The grid's combination comes from BuiltInGrids at the same index, so the report's grids
        // follow that list's order.
        std::vector<TCell> row = {CountCell(static_cast<unsigned>(g + 1)), DrawCellOf(grids[g]),
                                  CountCell(grid.WinningDraws)};
        for (std::size_t i = 0; i < PrizeRankCount; ++i) {
            row.push_back(CountCell(grid.WinsByRank[i]));
            all.WinsByRank[i] += grid.WinsByRank[i];
        }
        const TGridBest &best = grid.Best;
        TCell bestDraw;
        // A best draw read from a text without dates is named by its line, "ligne a:7", and marked
        // Named even when there is only one text. A best rank of 0 leaves an empty cell.
        if (best.Rank != 0 && best.Date.empty()) {
            bestDraw = LineCellOf(report.TextNames, best.File, best.Line);
            bestDraw.Text = "ligne " + bestDraw.Text;
            bestDraw.Named = true;
        } else if (best.Rank != 0) {
            bestDraw = DateCellOf(best.Date, best.Day);
        }
        row.insert(row.end(), {AmountCell(grid.Winnings, grid.UnknownWins != 0, format),
                               RankCellOf(best.Rank), std::move(bestDraw)});
        table.AddCells(std::move(row));
        all.WinningDraws += grid.WinningDraws;
        AddExactly(all.Winnings, grid.Winnings);
        all.UnknownWins += grid.UnknownWins;
    }
    // The combination column has no total.
    std::vector<TCell> total = {TCell::Of("Total"), TCell::Of(""), CountCell(all.WinningDraws)};
    for (const unsigned wins : all.WinsByRank)
        total.push_back(CountCell(wins));
    total.insert(total.end(), {AmountCell(all.Winnings, all.UnknownWins != 0, format),
                               TCell::Of(""), TCell::Of("")});
    table.AddCells(std::move(total));
    return table;
}

TTable YearTable(const THistoryReport &report, TFormat format)
{
    const THistoryMoney &money = report.Totals.Money;
    TTable table({"Année", "Tirages", "Mise", "Gains", "Résultat net"});
    // The stake is always known. Winnings and the net result both show as unknown when any winning
    // draw of that year lacked a payout.
    const auto add = [&](TCell label, const TMoney &figures) {
        const bool unknown = figures.UnknownWinnings != 0;
        table.AddCells({std::move(label), CountCell(figures.Draws),
                        TCell::Amount(figures.Stake, format),
                        AmountCell(figures.Winnings, unknown, format),
                        AmountCell(figures.Net(), unknown, format)});
    };
    // Dated years come first, in the map's order, then the undated bucket under "sans date", then
    // the Total row.
    for (const auto &[year, figures] : money.ByYear)
        if (year != THistoryMoney::UndatedYear)
            add(TCell::Number(year, std::to_string(year)), figures);
    if (const auto undated = money.ByYear.find(THistoryMoney::UndatedYear);
        undated != money.ByYear.end())
        add(TCell::Of("sans date"), undated->second);
    add(TCell::Of("Total"), money.Total);
    return table;
}

namespace {

void WriteCounts(std::ostream &out, const THistoryReport &report, TFormat format,
                 std::optional<std::int64_t> gridPriceCents, const TPlayedDraws &played)
{
    const THistoryMoney &money = report.Totals.Money;
    const unsigned unknown = money.Total.UnknownWinnings;
    // CSV gets only a one-row table of three counts. The stake and played-draws lines are written
    // only in text form.
    if (format == TFormat::Csv) {
        TTable counts({"Lignes sautées", "Tirages lus deux fois", "Tirages gagnants sans rapport"});
        counts.AddCells({CountCell(report.Counts.Skipped), CountCell(report.Counts.Repeats),
                         CountCell(unknown)});
        counts.Write(out, format);
        return;
    }
    out << "Mise : " << GridCount << " grilles par tirage, à "
        << (gridPriceCents ? AmountText(*gridPriceCents, format)
                           : std::string("son prix à la date du tirage"));
    // Shown only when some draws are not played, as "N sur M", where M adds the draws not played.
    if (!played.EveryDraw()) {
        const unsigned draws = money.Total.Draws;
        out << "\nTirages joués : " << PlayedText(played) << ", " << CountText(draws) << " sur "
            << CountText(draws + report.Totals.NotPlayed)
            << " ; les autres ne comptent ni mise ni gains";
    }
    out << "\nLignes sautées : " << report.Counts.Skipped
        << "\nTirages lus deux fois, comptés une fois : " << report.Counts.Repeats << '\n';
    // When no payouts are known at all, one message replaces the count of winning draws without
    // payouts.
    if (money.NoPayouts())
        out << "Gains inconnus : " << NoPayoutsMessage() << '\n';
    else if (unknown != 0)
        out << "Tirages gagnants sans rapport des gains (gains inconnus) : " << unknown << '\n';
}

} // namespace

void WriteReportBlock(std::ostream &out, TReportBlock block, const THistoryReport &report,
                      TFormat format, std::optional<std::int64_t> gridPriceCents,
                      const TPlayedDraws &played)
{
    switch (block) {
    case TReportBlock::Ranks:
        return RankTable(report, format).Write(out, format);
    case TReportBlock::Grids:
        GridTable(report, format).Write(out, format);
        // The legend of the R columns appears only in text; CSV keeps to the table.
        if (format == TFormat::Text)
            out << "R1 à R13 : tirages où la grille a gagné ce rang, aux rangs d'aujourd'hui\n";
        return;
    case TReportBlock::Years:
        return YearTable(report, format).Write(out, format);
    case TReportBlock::Counts:
        return WriteCounts(out, report, format, gridPriceCents, played);
    }
}

TDrawRowFacts DrawRowFacts(const TScoredDraw &scored)
{
    const THistoryDraw &draw = scored.Draw;
    const TDrawOutcome &outcome = scored.Outcome;
    unsigned winning = 0;
    // Sums the winning grids across every rank.
    for (const unsigned wins : outcome.WinsByRank)
        winning += wins;
    return {draw.File, draw.Line,       draw.Date,          draw.Draw,    outcome.BestRank,
            winning,   scored.Winnings, outcome.StarTwelve, scored.Played};
}

// Each column starts at a minimum width; the draw column's 22 is the width of a whole draw.
TDrawRowWriter::TDrawRowWriter(TFormat format, std::span<const std::string> textNames,
                               const TPlayedDraws &played)
    : FFormat(format), FPlayedColumn(!played.EveryDraw()), FWidths{6, 10, 22, 13, 17, 14, 9, 4}
{
    // "file:line", the line number given six places.
    if (textNames.size() > 1)
        for (const std::string &name : textNames) {
            // A name of width 5 gives a 6-character prefix "name:", so the line column becomes at
            // least 12 wide to leave six places for the number.
            TLinePrefix prefix{name + ':', name + ':', Utf8Width(name) + 1, false};
            FWidths[0] = std::max(FWidths[0], prefix.Width + 6);
            if (format == TFormat::Csv) {
                // The field quoted whole, as AppendCsvField quotes it: its
                // closing quote comes after the line's number.
                std::string field;
                AppendCsvField(field, prefix.Text);
                // When quoting changes the field, its closing quote is dropped and Quoted is set,
                // so Append puts the quote back after the line number. Name keeps the unquoted
                // form for TypedCells.
                if (field != prefix.Text) {
                    field.pop_back();
                    prefix.Text = std::move(field);
                    prefix.Quoted = true;
                }
            }
            FLinePrefixes.push_back(std::move(prefix));
        }
}

std::span<const std::string_view> TDrawRowWriter::HeaderCells() const
{
    // The first ColumnCount() header names, matching the widths AppendHeader passes.
    return std::span(DrawHeader).first(ColumnCount());
}

void TDrawRowWriter::AppendHeader(std::string &out) const
{
    AppendRow(out, HeaderCells(), std::span(FWidths).first(ColumnCount()), FFormat);
}

std::span<const TCell> TDrawRowWriter::TypedCells(const TScoredDraw &scored)
{
    const TDrawRowFacts row = DrawRowFacts(scored);
    // Each cell's text written again in place, its room kept from row to row.
    const auto set = [](TCell &cell, TCellKind kind, std::int64_t value) -> std::string & {
        cell.Kind = kind;
        cell.Value = value;
        cell.Known = true;
        cell.Named = false;
        cell.Text.clear();
        return cell.Text;
    };
    TCell &line = FTypedCells[0];
    std::string &lineText = set(line, TCellKind::Line, static_cast<std::int64_t>(row.Line));
    line.Source = row.Text;
    // FLinePrefixes is empty with a single text, so lines are then bare numbers.
    if (row.Text < FLinePrefixes.size()) {
        line.Named = true;
        lineText += FLinePrefixes[row.Text].Name;
    }
    AppendNumber(lineText, row.Line);
    const std::optional<std::chrono::sys_days> &day = scored.Draw.Day;
    set(FTypedCells[1], day ? TCellKind::Date : TCellKind::Text,
        day ? day->time_since_epoch().count() : 0) += row.Date;
    FTypedCells[2].Draw = row.Draw;
    AppendDrawText(set(FTypedCells[2], TCellKind::Draw, 0), row.Draw);
    set(FTypedCells[3], TCellKind::Rank, row.BestRank) += RankCell(row.BestRank);
    AppendNumber(set(FTypedCells[4], TCellKind::Number, row.WinningGrids), row.WinningGrids);
    std::string &winnings = set(FTypedCells[5], TCellKind::Amount, row.Winnings.value_or(0));
    // With no payout the value is 0 and Known is false, so the value reads as no amount.
    FTypedCells[5].Known = row.Winnings.has_value();
    if (row.Winnings)
        AppendAmount(winnings, *row.Winnings, FFormat);
    else
        winnings += UnknownAmount;
    set(FTypedCells[6], TCellKind::Text, 0) += row.StarTwelve ? "oui" : "non";
    // The eighth cell is filled only when the played column exists; otherwise ColumnCount() leaves
    // it out.
    if (FPlayedColumn)
        set(FTypedCells[7], TCellKind::Text, 0) += row.Played ? "oui" : "non";
    return std::span<const TCell>(FTypedCells).first(ColumnCount());
}

std::span<const std::string_view> TDrawRowWriter::Cells(const TScoredDraw &scored)
{
    const std::span<const TCell> cells = TypedCells(scored);
    // The views point into FTypedCells' texts and hold only until the next call rewrites them.
    for (std::size_t i = 0; i < cells.size(); ++i)
        FCells[i] = cells[i].Text;
    return std::span<const std::string_view>(FCells).first(cells.size());
}

void TDrawRowWriter::Append(std::string &out, const TDrawRowFacts &row)
{
    const bool text = FFormat == TFormat::Text;
    const TLinePrefix *prefix =
        row.Text < FLinePrefixes.size() ? &FLinePrefixes[row.Text] : nullptr;
    // Every cell, its padding and its separator, at the most.
    const std::size_t most =
        (prefix ? prefix->Text.size() : 0) + row.Date.size() + FWidths[0] + FWidths[1] + 256;
    if (FRow.size() < most)
        FRow.resize(most);
    char *const begin = FRow.data();
    char *at = begin;
    const auto put = [&](std::string_view bytes) {
        at = std::copy(bytes.begin(), bytes.end(), at);
    };
    const auto putNumber = [&](std::uint64_t number) {
        at = std::to_chars(at, at + 20, number).ptr;
    };
    // A cell `width` characters wide ends: padded to its column, separated
    // from the next.
    std::size_t column = 0;
    // In text form, a rank "3" of width 1 in a 13-wide column gets 12 spaces of padding, then two
    // spaces of separation. CSV ignores widths and writes ';'.
    const auto next = [&](std::size_t width) {
        if (!text) {
            *at++ = ';';
        } else {
            if (width < FWidths[column])
                at = std::fill_n(at, FWidths[column] - width, ' ');
            *at++ = ' ';
            *at++ = ' ';
        }
        ++column;
    };

    char *cell = at;
    if (prefix)
        put(prefix->Text);
    putNumber(row.Line);
    const std::size_t lineWidth =
        static_cast<std::size_t>(at - cell) - (prefix ? prefix->Text.size() - prefix->Width : 0);
    // Closes the quote opened in the prefix, after the number, as the constructor prepared.
    if (prefix && prefix->Quoted)
        *at++ = '"';
    next(lineWidth);
    put(row.Date);
    next(row.Date.size());

    std::size_t drawWidth = 0;
    // A whole draw is written in place; otherwise the core's text is built apart and measured in
    // characters.
    if (char *end = PutWholeDrawText(at, row.Draw, drawWidth)) {
        at = end;
    } else {
        const std::string draw = DrawText(row.Draw);
        put(draw);
        drawWidth = Utf8Width(draw);
    }
    next(drawWidth);

    cell = at;
    if (row.BestRank == 0)
        *at++ = '-';
    else
        putNumber(row.BestRank);
    next(static_cast<std::size_t>(at - cell));
    cell = at;
    putNumber(row.WinningGrids);
    next(static_cast<std::size_t>(at - cell));
    if (row.Winnings) {
        cell = at;
        at = PutAmount(at, *row.Winnings, FFormat);
        // The euro sign is three bytes.
        next(static_cast<std::size_t>(at - cell) - (text ? sizeof("€") - 2 : 0));
    } else {
        put(UnknownAmount);
        next(UnknownAmount.size());
    }
    // The last cell gets no padding or separator before the newline. The played column, when
    // present, adds one separator first.
    put(row.StarTwelve ? "oui" : "non");
    if (FPlayedColumn) {
        next(3);
        put(row.Played ? "oui" : "non");
    }
    *at++ = '\n';
    out.append(begin, at);
}

} // namespace CarluneHistory
