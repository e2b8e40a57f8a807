/*
 * Checks the history report's tables against independent reference results. DrawText is compared
 * with the core's CombinationText. TDrawRowWriter rows are compared with AppendRow over the
 * writer's own cells. GridWins is compared with a recount from PrizeRankIn and SharedValues.
 * RankTable is checked for its total row and its typed cells. Each row is built from a
 * THistoryDraw wrapped in a TScoredDraw for CurrentGamePeriod(). Two tests install other core
 * GameRules through TRulesHeld and require output identical to that under the fixture's default
 * rules.
 */
#include "history/ReportTables.h"
#include "GridsTestSupport.h"
#include "HistorySupport.h"

#include "core/CheckRun.h"
#include "core/GamePeriods.h"
#include "core/PrizeRanks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

// Adds nothing to WithBuiltInGrids; the grid-win test scores the draw against its Grids.
class ReportTables : public HistoryTest::WithBuiltInGrids {};

// Fills slots 1 to n of a TCombination with the given values, leaving slot 0 untouched, so a list
// of seven values fills slots 1 to 7.
TCombination Draw(const std::vector<unsigned> &values)
{
    // Braced initialisation zeroes every slot, so a shorter list leaves the trailing slots at
    // zero; the five- and six-value cases rely on this to stand for draws short of a value.
    TCombination draw{};
    for (std::size_t i = 0; i < values.size(); ++i)
        draw[i + 1] = static_cast<std::uint8_t>(values[i]);
    return draw;
}

// The draw's text is the core's, made UTF-8: whole draws, and draws short of
// a value or with one past two digits, which the core writes its own way.
TEST_F(ReportTables, DrawTextIsTheCoresInUtf8)
{
    // The cases are a whole draw, draws of six and of five values, leading zeros, a first value of
    // 255 that needs three digits, and no values at all.
    for (const std::vector<unsigned> &values : std::vector<std::vector<unsigned>>{
             {12, 20, 45, 38, 2, 5, 2},
             {1, 3, 25, 38, 47, 1, 12},
             {1, 2, 3, 4, 5, 6},
             {1, 2, 3, 4, 5},
             {0, 0, 0, 0, 0, 1, 2},
             {255, 2, 3, 4, 5, 6, 7},
             {},
         }) {
        const TCombination draw = Draw(values);
        // The core's text is trimmed and converted from Windows-1252 before comparing, so DrawText
        // must equal that form; the streamed count tells which case failed.
        EXPECT_EQ(DrawText(draw), Utf8FromWindows1252(TrimText(CombinationText(draw))))
            << values.size() << " values";
    }
    // Pins one result: numbers padded to two digits and joined by dashes, each star after a space
    // and ¤.
    EXPECT_EQ(DrawText(Draw({12, 20, 45, 38, 2, 5, 2})), "12-20-45-38-02 ¤05 ¤02");
}

// A draw's text and row are those of the window's rules whatever the core's
// GameRules hold: five numbers, then two stars, in every period.
TEST_F(ReportTables, DrawTextAndRowKeepFiveNumbersAndTwoStarsWhateverTheCoreHolds)
{
    // The six-value case shows a zero second star being left out of the text: "01-02-03-04-05
    // ¤06".
    const std::vector<std::pair<std::vector<unsigned>, std::string>> cases = {
        {{12, 20, 45, 38, 2, 5, 2}, "12-20-45-38-02 ¤05 ¤02"},
        {{1, 3, 25, 38, 47, 1, 12}, "01-03-25-38-47 ¤01 ¤12"},
        {{1, 2, 3, 4, 5, 6}, "01-02-03-04-05 ¤06"},
        {{255, 2, 3, 4, 5, 6, 7}, "255-02-03-04-05 ¤06 ¤07"},
    };
    // Builds a fresh writer on each call and appends every case's row to one string, so calls made
    // under different held rules give outputs that can be compared directly.
    const auto rows = [&] {
        TDrawRowWriter writer(TFormat::Text, std::vector<std::string>{"a.csv"});
        std::string out;
        for (const auto &[values, text] : cases) {
            THistoryDraw draw;
            draw.Line = 2;
            draw.Date = "19/05/2026";
            draw.Draw = Draw(values);
            writer.Append(out, TScoredDraw{draw, CurrentGamePeriod(), {}, 430, 0, std::nullopt});
        }
        return out;
    };
    // Taken before any rules are swapped in, under the fixture's default core rules.
    const std::string expected = rows();
    for (const HistoryTest::TOtherRules &other : HistoryTest::OtherGameRules) {
        // The core holds other.Rules for as long as held lives; the draw texts and rows must stay
        // as they were.
        const HistoryTest::TRulesHeld held(other.Rules);
        for (const auto &[values, text] : cases)
            EXPECT_EQ(DrawText(Draw(values)), text) << other.Name;
        EXPECT_EQ(rows(), expected) << other.Name;
    }
    // Ties the two checks together: each expected DrawText must also appear inside the written
    // rows.
    for (const auto &[values, text] : cases)
        EXPECT_NE(expected.find(text), std::string::npos) << text;
}

// The grids that won, from the engine's outcome alone, are those that share
// a prize's numbers and stars with the draw under the rules of its date.
TEST_F(ReportTables, GridWinsAreTheGridsSharingAPrize)
{
    const TGridScorer scorer(Grids);
    // The same draw is scored on a 2026 date and a 2005 date, so any difference in ranks can only
    // come from the period of the date.
    for (const auto &[values, date] : std::vector<std::pair<std::vector<unsigned>, sys_days>>{
             {{1, 3, 25, 38, 47, 1, 2}, sys_days(2026y / May / 19)},
             {{1, 3, 25, 38, 47, 1, 2}, sys_days(2005y / March / 4)},
             {{12, 20, 45, 38, 2, 5, 2}, sys_days(2026y / May / 19)},
             {{10, 21, 32, 43, 50, 11, 12}, sys_days(2020y / February / 4)},
         }) {
        THistoryDraw draw;
        draw.Draw = Draw(values);
        draw.Day = date;
        // Every payout is unknown except rank 1's 1700000000 cents, so only a rank-1 win expects a
        // Payout.
        draw.PayoutCents.fill(UnknownPayout);
        draw.PayoutCents[0] = 1700000000;
        const TScoredDraw scored = ScoreDraw(scorer, draw, std::nullopt);
        std::vector<TGridWin> expected;
        // The reference walks the grids in index order and keeps those whose shared values earn a
        // non-zero rank in the scored period, so GridWins must list its wins in the same order.
        for (std::size_t grid = 0; grid < Grids.size(); ++grid)
            if (const std::uint8_t rank =
                    PrizeRankIn(scored.Period, SharedValues(draw.Draw, Grids[grid])))
                expected.push_back(
                    {grid, rank, rank == 1 ? std::optional(1700000000) : std::nullopt});
        const std::vector<TGridWin> wins = GridWins(scored);
        // Stops before the index loop if the sizes differ, so neither vector is read past its end.
        ASSERT_EQ(wins.size(), expected.size());
        for (std::size_t i = 0; i < wins.size(); ++i) {
            EXPECT_EQ(wins[i].Grid, expected[i].Grid);
            EXPECT_EQ(wins[i].Rank, expected[i].Rank);
            EXPECT_EQ(wins[i].Payout, expected[i].Payout);
        }
    }
}

// One row to write: the source text names, the index of this draw's text among them, its line and
// date text, its values, its winnings in cents (nullopt when unknown), and the star-12 flag.
struct RowCase {
    std::vector<std::string> names;
    std::size_t text, line;
    std::string date;
    std::vector<unsigned> values;
    std::optional<std::int64_t> winnings;
    bool starTwelve;
};

// A row laid out at the cursor is the one row writer's line of its cells:
// set widths in text, the first widened by the names of several texts; in
// CSV a name that needs it quoted with its line's number.
TEST_F(ReportTables, DrawRowIsTheRowWriterLineOfItsCells)
{
    // The cases cover a seven-digit line, an accented name and one holding a separator and quotes
    // for CSV quoting, a colon in a name, a 300-character name that widens the first column, and
    // negative, zero, large and unknown winnings.
    const std::vector<RowCase> cases = {
        {{"a.csv"}, 0, 2, "19/05/2026", {12, 20, 45, 38, 2, 5, 2}, 430, false},
        {{"a.csv"}, 0, 1234567, "", {1, 3, 25, 38, 47, 1, 12}, std::nullopt, true},
        {{"été.csv", "b;\"c\".txt"}, 1, 7, "", {1, 2, 3, 4, 5, 6, 7}, 0, false},
        {{"été.csv", "b;\"c\".txt"}, 0, 99, "01/02/2020", {1, 2, 3, 4, 5, 6}, 1968154900, true},
        {{"x.zip:m.csv", "y"}, 0, 3, "", {255, 2, 3, 4, 5, 6, 7}, -72000, false},
        {{"x", std::string(300, 'n')}, 1, 3, "", {1, 2, 3, 4, 5, 6, 7}, 123456789012, false},
    };
    for (const TFormat format : {TFormat::Text, TFormat::Csv})
        for (const RowCase &c : cases) {
            THistoryDraw draw;
            draw.File = c.text;
            draw.Line = c.line;
            draw.Date = c.date;
            draw.Draw = Draw(c.values);
            TScoredDraw scored{draw, CurrentGamePeriod(), {}, c.winnings, 0, std::nullopt};
            // WinsByRank is indexed by rank minus one: two wins at rank 12 (index 11) and one at
            // rank 13 (index 12).
            scored.Outcome.BestRank = 12;
            scored.Outcome.WinsByRank = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1};
            scored.Outcome.StarTwelve = c.starTwelve;
            TDrawRowWriter writer(format, c.names);
            // Base widths of the seven columns. With several names, the first column grows to the
            // widest name's width plus 7. For "été.csv" and "b;\"c\".txt" that is max(6, 7+7, 9+7)
            // = 16.
            std::array<std::size_t, TDrawRowWriter::Columns> widths = {6, 10, 22, 13, 17, 14, 9};
            if (c.names.size() > 1)
                for (const std::string &name : c.names)
                    widths[0] = std::max(widths[0], Utf8Width(name) + 7);
            // Both strings start with "before\n", so Append must add to what the string already
            // holds rather than replace it.
            std::string expected = "before\n";
            // The expected row is the writer's own Cells laid out by AppendRow, so Append must
            // follow the same path.
            AppendRow(expected, writer.Cells(scored), widths, format);
            std::string row = "before\n";
            writer.Append(row, scored);
            EXPECT_EQ(row, expected) << c.line << (format == TFormat::Csv ? " csv" : " text");
        }
    // With a single name the line cell shows just "2". Each column is its width plus a two-space
    // gap, for example "Tirage" plus 18 spaces = 22 + 2. The last column, "Étoile 12" / "non",
    // gets no padding, and 430 cents reads "4,30 €".
    TDrawRowWriter text(TFormat::Text, std::vector<std::string>{"a.csv"});
    THistoryDraw draw;
    draw.Line = 2;
    draw.Date = "19/05/2026";
    draw.Draw = Draw({12, 20, 45, 38, 2, 5, 2});
    TScoredDraw scored{draw, CurrentGamePeriod(), {}, 430, 0, std::nullopt};
    scored.Outcome.BestRank = 13;
    scored.Outcome.WinsByRank[12] = 1;
    std::string row;
    text.AppendHeader(row);
    text.Append(row, scored);
    EXPECT_EQ(row, "Ligne   Date        Tirage                  Meilleur rang  Grilles gagnantes  "
                   "Gains           Étoile 12\n"
                   "2       19/05/2026  12-20-45-38-02 ¤05 ¤02  13             1                  "
                   "4,30 €          non\n");
}

// The ranks' total row sums each column, the draws with star 12 apart from
// the others, and says how many draws there are in all, in each format.
TEST(RankTableTotal, SaysHowManyDrawsInAll)
{
    // The usual and star-12 draw counts, the format, and the expected texts of the total row.
    struct Case {
        unsigned usual, twelve;
        TFormat format;
        std::vector<std::string> total;
    };
    // In text the total label groups thousands with a space ("1 500") while CSV does not. The
    // count columns are never grouped. Zero and one take the singular "tirage". Only text amounts
    // carry "€".
    const std::vector<Case> cases = {
        {544,
         113,
         TFormat::Text,
         {"Total", "657 tirages en tout", "544", "0", "113", "0", "0,00 €"}},
        {544, 113, TFormat::Csv, {"Total", "657 tirages en tout", "544", "0", "113", "0", "0,00"}},
        {1500,
         0,
         TFormat::Text,
         {"Total", "1 500 tirages en tout", "1500", "0", "0", "0", "0,00 €"}},
        {1500, 0, TFormat::Csv, {"Total", "1500 tirages en tout", "1500", "0", "0", "0", "0,00"}},
        {0, 1, TFormat::Text, {"Total", "1 tirage en tout", "0", "0", "1", "0", "0,00 €"}},
        {0, 0, TFormat::Text, {"Total", "0 tirage en tout", "0", "0", "0", "0", "0,00 €"}},
    };
    for (const Case &c : cases) {
        THistoryTotals totals;
        totals.Summary.Usual.Draws = c.usual;
        totals.Summary.StarTwelve.Draws = c.twelve;
        const THistoryCounts counts;
        const std::vector<std::string> names;
        // RankTable gets empty counts and names, so only the draw totals fill the table.
        const TTable table = RankTable({totals, counts, names}, c.format);
        // The total is the table's last row.
        EXPECT_EQ(table.Texts(table.Rows().size() - 1), c.total) << c.usual << " + " << c.twelve;
    }
}

} // namespace

namespace {

// A row's cells keep the facts their texts write: what the window sorts,
// aligns and speaks by.
TEST_F(ReportTables, DrawRowCellsKeepTheirFacts)
{
    const std::vector<std::string> names = {"a.csv", "b.csv"};
    // Two names are given, so the line cell of a draw from text 1 is named "b.csv:12" with Source
    // 1.
    TDrawRowWriter writer(TFormat::Text, names);
    THistoryDraw draw;
    draw.File = 1;
    draw.Line = 12;
    draw.Date = "19/05/2026";
    draw.Day = sys_days(2026y / May / 19);
    draw.Draw = Draw({12, 20, 45, 38, 2, 5, 2});
    // Unknown winnings must make an Amount cell that is not Known and reads "inconnu".
    TScoredDraw scored{draw, CurrentGamePeriod(), {}, std::nullopt, 0, std::nullopt};
    scored.Outcome.BestRank = 10;
    scored.Outcome.WinsByRank[9] = 3;
    const auto cells = writer.TypedCells(scored);
    struct Expected {
        TCellKind kind;
        std::int64_t value;
        std::string text;
    };
    // The Date cell's value is the day count since the epoch, so it sorts by date. The Draw cell's
    // value is 0 and its combination is carried in Draw instead.
    const std::vector<Expected> expected = {
        {TCellKind::Line, 12, "b.csv:12"},
        {TCellKind::Date, sys_days(2026y / May / 19).time_since_epoch().count(), "19/05/2026"},
        {TCellKind::Draw, 0, "12-20-45-38-02 ¤05 ¤02"},
        {TCellKind::Rank, 10, "10"},
        {TCellKind::Number, 3, "3"},
        {TCellKind::Amount, 0, "inconnu"},
        {TCellKind::Text, 0, "non"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cells[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(cells[i].Value, expected[i].value) << i;
        EXPECT_EQ(cells[i].Text, expected[i].text) << i;
    }
    EXPECT_TRUE(cells[0].Named);
    EXPECT_EQ(cells[0].Source, 1u);
    EXPECT_EQ(cells[2].Draw, draw.Draw);
    EXPECT_FALSE(cells[5].Known);
    // An undated draw's date is a text, as read.
    draw.Day.reset();
    // With both Day and Date cleared, the date cell falls back to Text kind.
    draw.Date = "";
    const TScoredDraw undated{draw, CurrentGamePeriod(), {}, std::nullopt, 0, std::nullopt};
    EXPECT_EQ(writer.TypedCells(undated)[1].Kind, TCellKind::Text);
}

TEST_F(ReportTables, RankTableCellsKeepTheirFacts)
{
    THistoryTotals totals;
    totals.Summary.Usual.Draws = 4;
    totals.Money.WinningsByTodaysRank[0] = -5;
    totals.Money.UnknownByTodaysRank[1] = 1;
    const THistoryCounts counts;
    const std::vector<std::string> names;
    const TTable table = RankTable({totals, counts, names}, TFormat::Text);
    // Rows()[1] is rank 1's row, as its first cell's value shows.
    const std::vector<TCell> &first = table.Rows()[1];
    EXPECT_EQ(first[0].Kind, TCellKind::Rank);
    EXPECT_EQ(first[0].Value, 1);
    EXPECT_EQ(first[1].Kind, TCellKind::Found);
    EXPECT_EQ(first[1].Found, CurrentGamePeriod().Ranks[0]);
    // The Found cell carries the period's first rank, written "5 + 2".
    EXPECT_EQ(first[1].Text, "5 + 2");
    EXPECT_EQ(first[6].Kind, TCellKind::Amount);
    EXPECT_EQ(first[6].Value, -5);
    EXPECT_TRUE(first[6].Known);
    // UnknownByTodaysRank[1] = 1 leaves rank 2's amount unknown, written "inconnu", while rank 1's
    // -5 is Known.
    EXPECT_FALSE(table.Rows()[2][6].Known);
    EXPECT_EQ(table.Rows()[2][6].Text, "inconnu");
    EXPECT_EQ(table.Rows().back()[0].Kind, TCellKind::Text); // "Total"
}

} // namespace
