/*
 * Tests the history reader through the support header's ReadHistory, which feeds the content line
 * by line and gathers draws and problems, each with its line number. CSV content is read by column
 * names, in any order, with payouts in cents and claim dates where a column holds them. Plain
 * lists of numbers are read with or without a date. Each malformed row or line gives one problem
 * while the rest still read, and content that is no history throws ENotAHistory with one reason.
 * The helpers look draws up by line and compare their printed text.
 */
#include "history/History.h"
#include "GridsTestSupport.h"
#include "HistorySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using HistoryTest::ReadHistory;
using HistoryTest::THistory;

namespace CarluneCheck {
// Follows gtest's PrintTo form: a problem is written as its line, then its message.
void PrintTo(const THistoryProblem &problem, std::ostream *out)
{
    *out << "line " << problem.Line << ": " << problem.Message;
}
} // namespace CarluneCheck

namespace {

// The rules give the draws their texts.
class History : public HistoryTest::WithBuiltInGrids {};

std::string FileContent(const char *path)
{
    // Read in binary so that a byte order mark and CRLF endings reach the reader as they are; a
    // file that cannot be opened gives empty content.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string DrawText(const THistoryDraw &draw)
{
    // The printed combination, trimmed and turned from Windows-1252 into UTF-8 so that it matches
    // the literals here with their "¤" star marks.
    return Utf8FromWindows1252(std::string(TrimText(CombinationText(draw.Draw))));
}

const THistoryDraw *DrawAtLine(const THistory &history, std::size_t line)
{
    const auto found = std::find_if(history.Draws.begin(), history.Draws.end(),
                                    [line](const THistoryDraw &d) { return d.Line == line; });
    return found == history.Draws.end() ? nullptr : &*found;
}

struct ExpectedDraw {
    std::size_t line;
    std::string date;
    std::string draw;
};

void ExpectDraws(const THistory &history, const std::vector<ExpectedDraw> &expected)
{
    for (const ExpectedDraw &e : expected) {
        const THistoryDraw *draw = DrawAtLine(history, e.line);
        // An ASSERT failing here returns from this helper only, so the expected draws after the
        // missing one go unchecked.
        ASSERT_NE(draw, nullptr) << "line " << e.line;
        EXPECT_EQ(draw->Date, e.date) << "line " << e.line;
        EXPECT_EQ(DrawText(*draw), e.draw) << "line " << e.line;
    }
}

std::size_t NonEmptyLines(const std::string &content)
{
    const std::vector<std::string> lines = SplitLines(content);
    // Only lines with something left after trimming count, so blank lines and a final newline add
    // nothing.
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string &l) { return !TrimText(l).empty(); }));
}

TEST_F(History, ReadsTheExampleCsvByColumnNames)
{
    const std::string content = FileContent(CARLUNE_HISTORY_CSV);
    ASSERT_TRUE(content.starts_with("\xEF\xBB\xBF")) << "the example keeps its byte order mark";
    const THistory history = ReadHistory(content);

    EXPECT_TRUE(history.Problems.empty());
    // Every non-blank row but the header gives a draw.
    EXPECT_EQ(history.Draws.size(), NonEmptyLines(content) - 1); // every row but the header
    // Used as a line number, the count matches the last row only while the example has no blank
    // line before it.
    const std::size_t last = NonEmptyLines(content);
    // The 2015 row sits between 2017 rows: rows need not come in date order.
    ExpectDraws(history, {{2, "02/09/2016", "22-04-02-19-06 ¤01 ¤09"},
                          {last - 3, "20/01/2017", "01-03-25-38-47 ¤01 ¤02"},
                          {last - 2, "24/01/2017", "49-48-46-45-44 ¤10 ¤12"},
                          {last - 1, "02/01/2015", "14-02-07-30-41 ¤03 ¤05"},
                          {last, "27/01/2017", "02-04-06-08-13 ¤02 ¤03"}});
}

TEST_F(History, ReadsThePlainExampleWithAndWithoutDates)
{
    const THistory history = ReadHistory(FileContent(CARLUNE_HISTORY_TXT));
    EXPECT_TRUE(history.Problems.empty());
    // An undated plain line gives a draw whose Date is empty.
    ExpectDraws(history, {{2, "", "01-03-25-38-47 ¤01 ¤02"},
                          {3, "27/09/2016", "49-48-46-45-44 ¤10 ¤12"},
                          {5, "", "02-04-06-08-13 ¤02 ¤03"}});
    EXPECT_EQ(DrawAtLine(history, 1), nullptr); // the comment
}

TEST_F(History, FindsColumnsInAnyOrderAndIgnoresTheOthers)
{
    const THistory history =
        ReadHistory("etoile_2;boule_5;x;boule_4;boule_3;boule_2;boule_1;etoile_1;date_de_tirage\n"
                    "2;47;?;38;25;3;1;1;03/01/2017\n"
                    " 03 ; 50 ;;40;30;20;10; 9 ; 20040213 \n");
    EXPECT_TRUE(history.Problems.empty());
    ExpectDraws(history, {{2, "03/01/2017", "01-03-25-38-47 ¤01 ¤02"},
                          {3, "13/02/2004", "10-20-30-40-50 ¤09 ¤03"}});
}

// Ends in CRLF; the rows after it read as with a plain newline.
const std::string Header =
    "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2\r\n";

TEST_F(History, ReportsMalformedRowsAndReadsTheRest)
{
    // Each case is a row and the one problem it must give: a sign or empty cell is "not a number",
    // while 99999999999 is a number out of range; dates must be real and have two-digit days and
    // months, and star limits follow the draw's date.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"03/01/2017;1;3;25;38;47;1",
         "7 champs, moins que les 8 de l'en-tête : « 03/01/2017;1;3;25;38;47;1 »"},
        // One field: the noun in the singular.
        {"03/01/2017", "1 champ, moins que les 8 de l'en-tête : « 03/01/2017 »"},
        // A stray ";" would shift every value after it.
        {"03/01/2017;1;3;25;38;47;1;1;ok",
         "9 champs, plus que les 8 de l'en-tête : « 03/01/2017;1;3;25;38;47;1;1;ok »"},
        {"03/01/2017;1;3;25;38;47;1;2;;",
         "10 champs, plus que les 8 de l'en-tête : « 03/01/2017;1;3;25;38;47;1;2;; »"},
        {"31/02/2017;1;3;25;38;47;1;2", "date_de_tirage illisible : « 31/02/2017 »"},
        {"3/1/2017;1;3;25;38;47;1;2", "date_de_tirage illisible : « 3/1/2017 »"},
        {"20171301;1;3;25;38;47;1;2", "date_de_tirage illisible : « 20171301 »"},
        {";1;3;25;38;47;1;2", "date_de_tirage illisible : «  »"},
        {"03/01/2017;1;3;x;38;47;1;2", "boule_3 n'est pas un nombre : « x »"},
        {"03/01/2017;1;3;-5;38;47;1;2", "boule_3 n'est pas un nombre : « -5 »"},
        {"03/01/2017;1;3;25;38;;1;2", "boule_5 n'est pas un nombre : «  »"},
        {"03/01/2017;1;3;25;38;99999999999;1;2", "boule_5 hors de 1 à 50 : « 99999999999 »"},
        {"03/01/2017;0;3;25;38;47;1;2", "boule_1 hors de 1 à 50 : « 0 »"},
        {"03/01/2017;1;3;25;38;51;1;2", "boule_5 hors de 1 à 50 : « 51 »"},
        {"03/01/2017;1;3;25;38;300;1;2", "boule_5 hors de 1 à 50 : « 300 »"},
        {"03/01/2017;1;3;25;38;47;13;2", "etoile_1 hors de 1 à 12 : « 13 »"},
        {"03/01/2017;1;3;25;3;47;1;2", "boule_4 répète boule_2 : « 3 »"},
        {"03/01/2017;1;3;25;38;47;2;2", "etoile_2 répète etoile_1 : « 2 »"},
        // The rules of the draw's date: 9 stars until 10 May 2011.
        {"06/05/2011;1;3;25;38;47;1;10", "etoile_2 hors de 1 à 9 : « 10 »"},
        {"12/02/2004;1;3;25;38;47;1;2",
         "date_de_tirage avant le premier tirage (13/02/2004) : « 12/02/2004 »"},
    };
    std::string content = Header + "03/01/2017;1;3;25;38;47;1;2\r\n";
    for (const auto &[row, message] : cases)
        content += row + "\r\n";
    // A closing ";" that the header lacks still reads.
    content += "\r\n06/01/2017;49;48;46;45;44;10;12;\r\n";

    const THistory history = ReadHistory(content);
    ASSERT_EQ(history.Problems.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(history.Problems[i], (THistoryProblem{i + 3, cases[i].second}));
    ExpectDraws(history, {{2, "03/01/2017", "01-03-25-38-47 ¤01 ¤02"},
                          {cases.size() + 4, "06/01/2017", "49-48-46-45-44 ¤10 ¤12"}});
    // No bad row gives a draw, so only the two good rows remain.
    EXPECT_EQ(history.Draws.size(), 2u);
}

TEST_F(History, ReadsPayoutsInEuroCentsAndRefusesOtherAmounts)
{
    const THistory history = ReadHistory(
        "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2;"
        "rapport_du_rang1_Euro_Millions;rapport_du_rang2_Etoile+;rapport_du_rang13_Euro_Millions\n"
        "03/01/2017;1;3;25;38;47;1;2;17000000,5;3,20;,90\n"
        "06/01/2017;1;3;25;38;47;1;2;;3,20;4\n"
        "10/01/2017;1;3;25;38;47;1;2;12,5x;;4\n"
        "13/01/2017;1;3;25;38;47;1;2;1 000,00;;4\n");
    ASSERT_EQ(history.Draws.size(), 2u);
    EXPECT_EQ(history.Draws[0].PayoutCents[0], 1700000050);
    EXPECT_EQ(history.Draws[0].PayoutCents[1], UnknownPayout); // Étoile+ is another game
    EXPECT_EQ(history.Draws[0].PayoutCents[12], 90);
    EXPECT_EQ(history.Draws[1].PayoutCents[0], UnknownPayout);
    EXPECT_EQ(history.Draws[1].PayoutCents[12], 400);
    EXPECT_EQ(history.Problems,
              (std::vector<THistoryProblem>{
                  {4, "rapport_du_rang1_Euro_Millions n'est pas un montant : « 12,5x »"},
                  {5, "rapport_du_rang1_Euro_Millions n'est pas un montant : « 1 000,00 »"}}));
}

// The claim's last day, from the column date_de_forclusion of every layout:
// the first row of each archive fixture, then rows whose cell is empty or no
// date (the draw kept, its claim unknown), and a file without the column.
TEST_F(History, ReadsTheClaimDateWhereTheLayoutHasIt)
{
    using namespace std::chrono;
    const std::string data = CARLUNE_TEST_DATA;
    const struct {
        std::string file;
        std::string date;
        std::optional<sys_days> claimBy;
    } archives[] = {
        {"/archives/euromillions_2004.csv", "13/02/2004", sys_days{2004y / April / 13}},
        {"/archives/euromillions_2011.csv", "10/05/2011", sys_days{2011y / July / 9}},
        {"/archives/euromillions_2016.csv", "23/09/2016", sys_days{2016y / November / 22}},
        {"/archives/euromillions_2020.csv", "19/05/2026", sys_days{2026y / August / 18}},
    };
    // Each archive's claim date comes from its own column, so the gap after the draw date differs
    // from one layout to the next.
    for (const auto &archive : archives) {
        const THistory history = ReadHistory(FileContent((data + archive.file).c_str()));
        ASSERT_FALSE(history.Draws.empty()) << archive.file;
        const auto found =
            std::find_if(history.Draws.begin(), history.Draws.end(),
                         [&](const THistoryDraw &draw) { return draw.Date == archive.date; });
        ASSERT_NE(found, history.Draws.end()) << archive.file;
        EXPECT_EQ(found->ClaimBy, archive.claimBy) << archive.file;
    }

    // An empty or unreadable claim cell keeps the draw with no claim date and gives no problem,
    // unlike a bad draw date.
    const THistory odd = ReadHistory("date_de_tirage;date_de_forclusion;boule_1;boule_2;boule_3;"
                                     "boule_4;boule_5;etoile_1;etoile_2\n"
                                     "03/01/2017;04/03/2017;1;3;25;38;47;1;2\n"
                                     "06/01/2017;;1;3;25;38;47;1;2\n"
                                     "10/01/2017;bientôt;1;3;25;38;47;1;2\n");
    EXPECT_TRUE(odd.Problems.empty());
    ASSERT_EQ(odd.Draws.size(), 3u);
    EXPECT_EQ(odd.Draws[0].ClaimBy, sys_days{2017y / March / 4});
    EXPECT_EQ(odd.Draws[1].ClaimBy, std::nullopt);
    EXPECT_EQ(odd.Draws[2].ClaimBy, std::nullopt);

    // Neither a CSV without the column nor a plain line has a claim date.
    const THistory without = ReadHistory(Header + "03/01/2017;1;3;25;38;47;1;2\n");
    ASSERT_EQ(without.Draws.size(), 1u);
    EXPECT_EQ(without.Draws[0].ClaimBy, std::nullopt);
    const THistory plain = ReadHistory("03/01/2017 1 3 25 38 47 1 2\n");
    ASSERT_EQ(plain.Draws.size(), 1u);
    EXPECT_EQ(plain.Draws[0].ClaimBy, std::nullopt);
}

TEST_F(History, ReportsMalformedPlainLines)
{
    // Columns are 1-based character positions: the "x" in "1 2 3 4 5 1 9 x" is the fifteenth
    // character. A comma-separated line is no CSV here: its date is read as three numbers, 3 + 7 =
    // 10. A quoted line longer than 40 characters is cut there and ends in "…".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 2 3 4 5 6", "colonne 1 : 7 numéros attendus, 6 lus : « 1 2 3 4 5 6 »"},
        {"7", "colonne 1 : 7 numéros attendus, 1 lu : « 7 »"},
        {"03/01/2017 1 2 3 4 5 6 7 8",
         "colonne 1 : 7 numéros attendus, 8 lus : « 03/01/2017 1 2 3 4 5 6 7 8 »"},
        {"32/01/2017 1 2 3 4 5 6 7", "colonne 1 : date illisible : « 32/01/2017 »"},
        {"1 2 3 4 300 1 2", "boule_5 hors de 1 à 50 : « 300 »"},
        {"1 2 3 4 5 1 268", "etoile_2 hors de 1 à 12 : « 268 »"},
        {"1 2 3 4 4 1 2", "boule_5 répète boule_4 : « 4 »"},
        {"1 2 3 4 99999999999 1 2", "boule_5 hors de 1 à 50 : « 99999999999 »"},
        {"14/05/2010 1 2 3 4 5 1 10", "etoile_2 hors de 1 à 9 : « 10 »"},
        {"Tirage du 14/05/2010 : 1 2 3 4 5 1 10",
         "colonne 1 : des lettres hors d'un commentaire « # » : « Tirage du 14/05/2010 : 1 2 3 4 5 "
         "1 10 »"},
        {"1 2 3 4 5 1 9 x", "colonne 15 : des lettres hors d'un commentaire « # » : « x »"},
        {"date_de_tirage,boule_1,boule_2", "colonne 1 : des lettres hors d'un commentaire « # » : "
                                           "« date_de_tirage,boule_1,boule_2 »"},
        {"03/01/2020,1,2,3,4,5,6,7",
         "colonne 1 : 7 numéros attendus, 10 lus : « 03/01/2020,1,2,3,4,5,6,7 »"},
        {std::string(100, '1') + " 2",
         "colonne 1 : 7 numéros attendus, 2 lus : « " + std::string(40, '1') + "… »"},
    };
    std::string content = "01 03 25 38 47 01 02\n";
    for (const auto &[line, message] : cases)
        content += line + "\n";

    const THistory history = ReadHistory(content);
    ASSERT_EQ(history.Problems.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(history.Problems[i], (THistoryProblem{i + 2, cases[i].second}));
    EXPECT_EQ(history.Draws.size(), 1u);
}

TEST_F(History, ContentThatIsNoHistoryGivesOneError)
{
    // The first two give "aucune ligne" because blank lines, a byte order mark and "#" comments
    // hold no row. Prose and binary get the reason the support header throws when lines give
    // problems but no draw. The binary string is built with its length, 10, so that its zero bytes
    // are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "aucune ligne"},
        {"\xEF\xBB\xBF\r\n  \r\n# only a comment\n", "aucune ligne"},
        {"nom;prenom\nDupont;Jean\n", "l'en-tête ne nomme pas boule_1"},
        {"boule_1;boule_2\n", "la colonne date_de_tirage manque"},
        {"date_de_tirage;boule_1;boule_2;boule_3;boule_5;etoile_1;etoile_2\n",
         "la colonne boule_4 manque"},
        {"Cher client,\nvoici votre facture de 12 euros.\n", "aucune ligne ne tient un tirage"},
        {std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "aucune ligne ne tient un tirage"},
    };
    for (const auto &[content, reason] : cases) {
        try {
            ReadHistory(content);
            ADD_FAILURE() << "read as a history: " << content;
        } catch (const ENotAHistory &error) {
            // The whole message is compared, its fixed prefix included.
            EXPECT_EQ(std::string(error.what()),
                      "ce n'est pas un historique de tirages : " + reason);
        }
    }
}

TEST_F(History, AHeaderWithoutRowsIsAnEmptyHistory)
{
    // A header alone gives no problem, so ReadHistory's own check does not throw and the history
    // is empty.
    const THistory history = ReadHistory(Header);
    EXPECT_TRUE(history.Draws.empty());
    EXPECT_TRUE(history.Problems.empty());
}

} // namespace
