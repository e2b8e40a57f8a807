/*
 * Tests that check a winning draw against the built-in grids. The fixture turns a UTF-8 draw text
 * into Windows-1252 and passes it, with the fixture's grids, to CheckDraw. Every accepted case
 * must give an empty Refusal and exactly the expected rows. Every refused case must give its exact
 * message and no rows at all.
 */
#include "check/DrawCheck.h"
#include "../history/GridsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CarluneCheck;
using namespace CarluneHistory;
using namespace SoftwareUtils;

// Found by gtest next to the row type, so a failure shows rows readably.
namespace CarluneCheck {
// Rank goes through unsigned{} so it always prints as a number, even when it is held in a
// char-sized type.
void PrintTo(const TDrawRow &row, std::ostream *out)
{
    *out << row.GridNumber << " [" << row.Combination << "] " << row.Found << " ["
         << row.Verification << "] rank " << unsigned{row.Rank} << (row.Listed ? "" : " unlisted");
}
} // namespace CarluneCheck

namespace {

class DrawCheckTest : public HistoryTest::WithBuiltInGrids {
  protected:
    // Converting first means the ¤ and accented characters in the cases reach CheckDraw in
    // Windows-1252, the encoding it is given in the program.
    TDrawCheck Check(const std::string &utf8Draw) const
    {
        return CheckDraw(Windows1252FromUtf8(utf8Draw), Grids);
    }
};

TEST_F(DrawCheckTest, RowsCarryTheWindowsTextsAndTheRanks)
{
    // Each row reads grid number, grid, count found, numbers found, rank, listed. For example,
    // grid 2 (01-21-32-38-50 ¤01 ¤03) shares 01, 38 and star 01 with the draw, so it shows "2 + 1"
    // at rank 12.
    const std::vector<TDrawRow> worked = {
        {1, "01-03-25-38-47 ¤01 ¤02", "5 + 2", "01-03-25-38-47 ¤01 ¤02", 1, true},
        {2, "01-21-32-38-50 ¤01 ¤03", "2 + 1", "01-38 ¤01", 12, true},
        {3, "01-10-38-43-45 ¤01 ¤04", "2 + 1", "01-38 ¤01", 12, true},
        {18, "21-25-43-45-47 ¤02 ¤10", "2 + 1", "25-47 ¤02", 12, true},
        {34, "10-25-32-47-50 ¤04 ¤11", "2", "25-47", 13, true},
    };
    // Verification follows the order in which the draw was typed. For "47 38 25 03 01 02 01", grid
    // 1 shows "47-38-25-03-01 ¤02 ¤01", not the sorted form.
    std::vector<TDrawRow> reversed = worked;
    reversed[0].Verification = "47-38-25-03-01 ¤02 ¤01";
    reversed[1].Verification = reversed[2].Verification = "38-01 ¤01";
    reversed[3].Verification = "47-25 ¤02";
    reversed[4].Verification = "47-25";

    // Spaces, missing leading zeros and the dashed ¤ form all give the same rows as "01 03 25 38
    // 47 01 02".
    const std::vector<std::pair<std::string, std::vector<TDrawRow>>> cases = {
        {"01 03 25 38 47 01 02", worked},
        {"1 3 25 38 47 1 2", worked},
        {"01-03-25-38-47 ¤01 ¤02", worked},
        {"47 38 25 03 01 02 01", reversed},
        {"49 48 46 45 44 09 10", {{33, "12-30-41-48-49 ¤04 ¤10", "2 + 1", "49-48 ¤10", 12, true}}},
        // A repeated number is one shared number for the prize, whatever the
        // window's counts say.
        {"14 14 14 14 14 01 02",
         {{12, "09-14-15-16-44 ¤02 ¤04", "5 + 1", "14-14-14-14-14 ¤02", 0, true},
          {16, "09-14-19-23-40 ¤02 ¤08", "5 + 1", "14-14-14-14-14 ¤02", 0, true},
          {23, "02-09-13-14-28 ¤03 ¤07", "5", "14-14-14-14-14", 0, true}}},
        // One number and both stars: rank 11, after the window's rows.
        {"02 04 06 08 13 02 03",
         {{6, "04-08-18-27-41 ¤01 ¤07", "2", "04-08", 13, true},
          {23, "02-09-13-14-28 ¤03 ¤07", "2 + 1", "02-13 ¤03", 12, true},
          {11, "13-15-19-28-44 ¤02 ¤03", "1 + 2", "13 ¤02 ¤03", 11, false}}},
    };
    // Both the refusal and the rows are checked for every draw, and the draw is streamed into each
    // failure so a mismatch names its input.
    for (const auto &[draw, rows] : cases) {
        const TDrawCheck check = Check(draw);
        EXPECT_EQ(check.Refusal, "") << draw;
        EXPECT_EQ(check.Rows, rows) << draw;
    }
}

TEST_F(DrawCheckTest, RefusesWithTheWindowsMessages)
{
    // An empty text and a text of symbols only both give the "enter a combination first" message.
    // 268 is past 255, yet it is refused by the star range just like 12. 99999999999 is refused as
    // not a valid integer.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Entrez d'abord une combinaison gagnante."},
        {"¤ € –", "Entrez d'abord une combinaison gagnante."},
        {"1 2 3 4 5 6",
         "La combinaison doit contenir 7 numéros en tout, incluant les étoiles ou le "
         "complémentaire."},
        {"1 2 3 4 5 6 7 8", "Il y a un numéro en trop."},
        {"1 2 3 4 51 1 2", "Les numéros doivent être compris entre 1 et 50."},
        {"1 2 3 4 5 1 12", "Les étoiles ou N°Chance doivent être compris entre 1 et 11."},
        {"1 2 3 4 5 1 268", "Les étoiles ou N°Chance doivent être compris entre 1 et 11."},
        // Arabic-Indic digits are no digits: seven numbers need ASCII ones.
        {"1 2 3 4 5 6 \u0667", "La combinaison doit contenir 7 numéros en tout, incluant les "
                               "étoiles ou le complémentaire."},
        {"01 03 25 38 99999999999 01 02", "'99999999999' n'est pas une valeur entière correcte."},
    };
    for (const auto &[draw, refusal] : cases) {
        const TDrawCheck check = Check(draw);
        EXPECT_EQ(check.Refusal, refusal) << draw;
        // A refusal must never come with partial rows.
        EXPECT_TRUE(check.Rows.empty()) << draw;
    }
}

} // namespace
