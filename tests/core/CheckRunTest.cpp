/*
 * Checks the steps a caller runs to check a typed draw: parsing it and picking the first refusal
 * message, formatting found counts, listing the built-in grids that share numbers with the draw,
 * and appending a full stop to error text. The fixture sets the rules from WithEuroMillionsRules
 * before each test and clears them after, so the range refusals depend on those rules. ListedRow
 * turns each TListedGrid into plain strings so gtest can compare and print whole rows.
 */
#include "core/CheckRun.h"
#include "CoreTestSupport.h"
#include "core/BuiltInCombinations.h"

#include <string>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;
using CoreTest::Readable;

namespace {

class CheckRun : public CoreTest::WithEuroMillionsRules {
  protected:
    // Parses the text and passes the count, values and wide-value mask to DrawRefusal unchanged;
    // nullopt means the draw is accepted.
    static std::optional<std::string> RefusalOf(const std::string &text)
    {
        TCombination draw;
        // ParseCombination marks here the positions whose typed value did not fit. 300 is stored
        // as 44 and 258 as 2, both in range, yet the cases below still expect a refusal, so the
        // refusal comes from this mask.
        TPositionMask wide = 0;
        const std::uint8_t count = ParseCombination(text, draw, &wide);
        return DrawRefusal(count, draw, wide);
    }
};

const std::string NoDraw = "Entrez d'abord une combinaison gagnante.";
const std::string TooFew =
    "La combinaison doit contenir 7 num\xE9ros en tout, incluant les \xE9toiles ou le "
    "compl\xE9mentaire.";
const std::string TooMany = "Il y a un num\xE9ro en trop.";
const std::string MainOutOfBounds = "Les num\xE9ros doivent \xEAtre compris entre 1 et 50.";
const std::string StarOutOfBounds = "Les \xE9toiles ou N\xB0"
                                    "Chance doivent \xEAtre compris entre 1 et 11.";

TEST_F(CheckRun, RefusesDrawsInTheOrderOfTheTests)
{
    // The cases follow the order of the checks: no draw, too few, too many, then main range before
    // star range. The first accepted case shows 50 and star 11 are inside the bounds.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", NoDraw},
        {"abc \xA4 -", NoDraw},
        {"1 2 3 4 5 6", TooFew},
        {"1 2 3 4 5 6 7 8", TooMany},
        {"1234567 ", TooFew}, // one run of digits is one number
        {[] {
             std::string many;
             // Three hundred numbers, far above the seven allowed, must still give TooMany and not
             // a parse failure.
             for (int i = 0; i < 300; ++i)
                 many += "1 ";
             return many;
         }(),
         TooMany},
        {"0 2 3 4 5 1 2", MainOutOfBounds},
        {"1 2 3 4 51 1 2", MainOutOfBounds},
        {"1 2 3 4 300 1 2", MainOutOfBounds}, // 300 keeps 44 in its position
        {"1 2 3 4 5 0 2", StarOutOfBounds},
        {"1 2 3 4 5 1 12", StarOutOfBounds},
        {"1 2 3 4 5 1 258", StarOutOfBounds}, // 258 keeps 2
        {"0 2 3 4 5 1 12", MainOutOfBounds},  // main numbers are tested first
        {"1 50 3 4 5 1 11", std::nullopt},
        {"01 03 25 38 47 01 02", std::nullopt},
    };
    for (const auto &[text, refusal] : cases) {
        // The text is cut to 40 characters so the 600-character case does not flood the trace.
        SCOPED_TRACE(Readable(text.substr(0, 40)));
        EXPECT_EQ(RefusalOf(text), refusal);
    }
}

TEST_F(CheckRun, FoundTextShowsStarsOnlyWhenFound)
{
    // The star count is written after " + " only when it is nonzero, so {2, 0} gives just "2".
    EXPECT_EQ(FoundText({5, 2}), "5 + 2");
    EXPECT_EQ(FoundText({2, 1}), "2 + 1");
    EXPECT_EQ(FoundText({2, 0}), "2");
    EXPECT_EQ(FoundText({25, 4}), "25 + 4");
}

struct ListedRow {
    std::size_t gridNumber;
    std::string combinationText; // '*' for the star sign
    std::string found;
};

std::vector<ListedRow> Rows(const std::vector<TListedGrid> &listed)
{
    std::vector<ListedRow> rows;
    for (const TListedGrid &grid : listed)
        rows.push_back(
            {grid.GridNumber, Readable(CombinationText(grid.Grid)), FoundText(grid.Found)});
    return rows;
}

bool operator==(const ListedRow &a, const ListedRow &b)
{
    return a.gridNumber == b.gridNumber && a.combinationText == b.combinationText &&
           a.found == b.found;
}

// gtest uses this to print a ListedRow in failure messages: number, bracketed text, then found
// counts.
void PrintTo(const ListedRow &row, std::ostream *out)
{
    *out << row.gridNumber << " [" << row.combinationText << "] " << row.found;
}

TEST_F(CheckRun, ListsTheGridsSharingTwoMainNumbers)
{
    // The draw equals grid 1, so grid 1 shows 5 + 2. Grid 34 (10 25 32 47 50, stars 4 11) shares
    // only 25 and 47 and no star, so it shows "2".
    const std::vector<ListedRow> worked = {{1, "01-03-25-38-47 *01 *02     ", "5 + 2"},
                                           {2, "01-21-32-38-50 *01 *03     ", "2 + 1"},
                                           {3, "01-10-38-43-45 *01 *04     ", "2 + 1"},
                                           {18, "21-25-43-45-47 *02 *10     ", "2 + 1"},
                                           {34, "10-25-32-47-50 *04 *11     ", "2"}};
    // Leading zeros and reversed order must list the same rows. Five 14s each meet the single 14
    // in grids 12, 16 and 23, giving 5. Star 02 matches in grids 12 and 16 only.
    const std::vector<std::pair<std::string, std::vector<ListedRow>>> cases = {
        {"01 03 25 38 47 01 02", worked},
        {"1 3 25 38 47 1 2", worked},
        {"47 38 25 03 01 02 01", worked},
        {"49 48 46 45 44 09 10", {{33, "12-30-41-48-49 *04 *10     ", "2 + 1"}}},
        {"14 14 14 14 14 01 02",
         {{12, "09-14-15-16-44 *02 *04     ", "5 + 1"},
          {16, "09-14-19-23-40 *02 *08     ", "5 + 1"},
          {23, "02-09-13-14-28 *03 *07     ", "5"}}},
    };
    const std::vector<TCombination> grids = BuiltInGrids();
    for (const auto &[text, rows] : cases) {
        SCOPED_TRACE(text);
        TCombination draw;
        ParseCombination(text, draw);
        EXPECT_EQ(Rows(ListedGrids(draw, grids)), rows);
    }
}

TEST_F(CheckRun, EachGridDrawnFindsItselfWhole)
{
    const std::vector<TCombination> grids = BuiltInGrids();
    // Grid numbers are 1-based, so grid k is listed as k + 1.
    for (std::size_t k = 0; k < grids.size(); ++k) {
        const std::vector<TListedGrid> listed = ListedGrids(grids[k], grids);
        const auto self = std::find_if(listed.begin(), listed.end(),
                                       [k](const TListedGrid &g) { return g.GridNumber == k + 1; });
        // ASSERT stops the loop before self is dereferenced when the grid is missing.
        ASSERT_NE(self, listed.end()) << "grid " << k + 1;
        EXPECT_EQ(FoundText(self->Found), "5 + 2") << "grid " << k + 1;
    }
}

TEST(ErrorBoxText, AppendsAFullStopAfterCharactersAboveIt)
{
    // A text ending in a character above '.' in code order gets a full stop ('/' and the accented
    // letter). '.', '!' and '-' are at or below it and are left alone, and an empty text stays
    // empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc!", "abc!"},
        {"abc/", "abc/."},
        {"abc-", "abc-"},
        {"", ""},
        {"enti\xE8re", "enti\xE8re."},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

} // namespace
