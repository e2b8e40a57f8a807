/*
 * Checks the routines that write combinations as text and compare a draw with a grid: TwoDigitText
 * padding, CompareCombinations counts, MatchedNumbersText, CombinationText and HasStarTwelve, and
 * ParseCombination reading display text back. Comparison counts and verification text are checked
 * side by side, so the numbers listed must agree with the counts. Most tests run under the rules
 * from WithEuroMillionsRules. One test swaps GameRules to show that overloads taking rules follow
 * the rules passed, while the others follow the global.
 */
#include "CoreTestSupport.h"

#include <string>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;
using CoreTest::Readable;

namespace {

class ComparisonAndTexts : public CoreTest::WithEuroMillionsRules {};

TEST(TwoDigitText, PadsOnlyBelowTen)
{
    // Values below ten get a leading zero, and values up to 255 print whole.
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {0, "00"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}, {255, "255"}};
    for (const auto &[number, text] : cases)
        EXPECT_EQ(TwoDigitText(static_cast<std::uint8_t>(number)), text) << number;
}

struct CompareCase {
    const char *name;
    TCombination winning;
    TCombination grid;
    TFound found;
    std::string verification; // with '*' for the star sign
};

TEST_F(ComparisonAndTexts, CountsAndVerificationTextAgree)
{
    const TCombination grid1 = Comb({1, 3, 25, 38, 47, 1, 2});
    const TCombination grid2 = Comb({1, 21, 32, 38, 50, 1, 3});
    const TCombination grid4 = Comb({3, 10, 20, 21, 42, 1, 5});
    const TCombination grid34 = Comb({10, 25, 32, 47, 50, 4, 11});
    // The counts equal the number of equal pairs of a draw position and a grid position: two drawn
    // 5s against one grid 5 give 2, and one against two also gives 2. Shared zeros count too: 0
    // once against 0 twice plus 10 gives 3. Stars meet only stars, and the text follows the draw's
    // order.
    const std::vector<CompareCase> cases = {
        {"grid 2 drawn, grid 1", grid2, grid1, {2, 1}, "01-38 *01 "},
        {"grid 2 drawn, grid 2", grid2, grid2, {5, 2}, "01-21-32-38-50 *01 *03 "},
        {"grid 2 drawn, grid 4", grid2, grid4, {1, 1}, "21 *01 "},
        {"grid 2 drawn, grid 34", grid2, grid34, {2, 0}, "32-50 "},
        {"grid 1 drawn, grid 1", grid1, grid1, {5, 2}, "01-03-25-38-47 *01 *02 "},
        {"draw order sets the order",
         Comb({47, 38, 25, 3, 1, 2, 1}),
         grid1,
         {5, 2},
         "47-38-25-03-01 *02 *01 "},
        {"repeated values",
         Comb({5, 5, 10, 20, 30, 1, 1}),
         Comb({5, 6, 7, 8, 9, 1, 2}),
         {2, 2},
         "05-05 *01 *01 "},
        {"repeated values swapped",
         Comb({5, 6, 7, 8, 9, 1, 2}),
         Comb({5, 5, 10, 20, 30, 1, 1}),
         {2, 2},
         "05-05 *01 *01 "},
        {"star never meets a main number",
         Comb({1, 2, 3, 4, 5, 6, 7}),
         Comb({6, 7, 8, 9, 10, 1, 2}),
         {0, 0},
         ""},
        {"shared zeros count",
         Comb({5, 0, 10, 20, 30, 1, 2}),
         Comb({0, 0, 10, 11, 12, 1, 2}),
         {3, 2},
         "00-00-10 *01 *02 "},
        {"only a star shared", grid2, Comb({2, 4, 6, 8, 10, 1, 6}), {0, 1}, "*01 "},
        {"repeated draw number",
         Comb({14, 14, 14, 14, 14, 1, 2}),
         Comb({9, 14, 15, 16, 44, 2, 4}),
         {5, 1},
         "14-14-14-14-14 *02 "},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareCombinations(c.winning, c.grid), c.found);
        // Seeded with other text to show the routine replaces it, even with "" when nothing
        // matches.
        std::string text = "caller's text";
        MatchedNumbersText(c.winning, c.grid, text);
        EXPECT_EQ(Readable(text), c.verification);
    }
}

TEST_F(ComparisonAndTexts, VerificationKeepsTheCallersTextWhenTheDrawStartsWithZero)
{
    // Unlike a draw that matches nothing, which empties the text, a draw whose first position is
    // zero, including the all-zero one, leaves the caller's text untouched.
    for (const TCombination &winning : {Comb({}), Comb({0, 3, 25, 38, 47, 1, 2})}) {
        std::string text = "01-03-25-38-47 \xA4"
                           "01 \xA4"
                           "02     ";
        const std::string before = text;
        MatchedNumbersText(winning, Comb({1, 3, 25, 38, 47, 1, 2}), text);
        EXPECT_EQ(text, before);
    }
}

TEST_F(ComparisonAndTexts, CompareReadsOnlyTheRangesOfTheRules)
{
    // Positions 8 to 20 and a main number against a star are never compared.
    TCombination winning = Comb({1, 2, 3, 4, 5, 6, 7, 9, 9, 9});
    TCombination grid = Comb({11, 12, 13, 14, 15, 16, 17, 9, 9, 9});
    EXPECT_EQ(CompareCombinations(winning, grid), (TFound{0, 0}));

    // With LastStarPos lowered to 5, the star range ends before it starts. Two identical
    // combinations then find their five main numbers and no star.
    GameRules.LastStarPos = 5; // an inverted range is empty
    EXPECT_EQ(CompareCombinations(Comb({1, 2, 3, 4, 5, 6, 7}), Comb({1, 2, 3, 4, 5, 6, 7})),
              (TFound{5, 0}));
}

TEST_F(ComparisonAndTexts, CombinationTextSkipsZerosAndClosesWithFourSpaces)
{
    // Zeros are skipped wherever they sit. Values past the last star position (8 and 9) are not
    // written. Each text ends with four spaces, so an empty combination gives just those.
    const std::vector<std::pair<TCombination, std::string>> cases = {
        {Comb({1, 3, 25, 38, 47, 1, 2}), "01-03-25-38-47 *01 *02     "},
        {Comb({5, 0, 10, 0, 0, 0, 3}), "05-10 *03     "},
        {Comb({7}), "07     "},
        {Comb({0, 0, 0, 0, 0, 1, 2}), "*01 *02     "},
        {Comb({}), "    "},
        {Comb({100, 200, 255, 3, 4, 1, 2}), "100-200-255-03-04 *01 *02     "},
        {Comb({1, 2, 3, 4, 5, 6, 7, 8, 9}), "01-02-03-04-05 *06 *07     "},
    };
    for (const auto &[combination, text] : cases)
        EXPECT_EQ(Readable(CombinationText(combination)), text);

    EXPECT_EQ(CombinationText(Comb({1, 3, 25, 38, 47, 1, 2})), "01-03-25-38-47 \xA4"
                                                               "01 \xA4"
                                                               "02     ");
    // 27 bytes: 14 for the main numbers and dashes, a space and three bytes for each star, then
    // five closing spaces.
    EXPECT_EQ(CombinationText(Comb({1, 3, 25, 38, 47, 1, 2})).size(), 27u);
}

// The text and star 12 by the rules given, whatever GameRules hold.
TEST_F(ComparisonAndTexts, TextAndStarTwelveFollowTheRulesGiven)
{
    // Two rule sets with one and three stars. They are passed explicitly while a different set is
    // held in GameRules.
    constexpr TGameRules OneStar{1, 5, 6, 6, 2, 0, 1, 49, 1, 10, 6};
    constexpr TGameRules ThreeStars{1, 5, 6, 8, 2, 0, 1, 50, 1, 12, 8};
    struct Case {
        const char *name;
        TGameRules given, held;
        TCombination combination;
        std::string text;
        bool starTwelve;
    };
    const std::vector<Case> cases = {
        {"EuroMillions, one star held", EuroMillionsRules, OneStar,
         Comb({1, 3, 25, 38, 47, 1, 12, 12}), "01-03-25-38-47 *01 *12     ", true},
        {"EuroMillions, none held", EuroMillionsRules, TGameRules{},
         Comb({1, 3, 25, 38, 47, 12, 2}), "01-03-25-38-47 *12 *02     ", true},
        {"one star, EuroMillions held", OneStar, EuroMillionsRules, Comb({1, 3, 25, 38, 47, 1, 12}),
         "01-03-25-38-47 *01     ", false},
        {"three stars, EuroMillions held", ThreeStars, EuroMillionsRules,
         Comb({1, 3, 25, 38, 47, 1, 2, 12}), "01-03-25-38-47 *01 *02 *12     ", true},
    };
    for (const Case &c : cases) {
        // First the held rules are global and the given ones are passed, then the given ones
        // become global and nothing is passed. Both must agree. With OneStar given, the 12 at
        // position 7 lies past its single star, so it is neither written nor counted.
        GameRules = c.held;
        EXPECT_EQ(Readable(CombinationText(c.combination, c.given)), c.text) << c.name;
        EXPECT_EQ(HasStarTwelve(c.combination, c.given), c.starTwelve) << c.name;
        GameRules = c.given;
        EXPECT_EQ(Readable(CombinationText(c.combination)), c.text) << c.name;
        EXPECT_EQ(HasStarTwelve(c.combination), c.starTwelve) << c.name;
    }
}

TEST_F(ComparisonAndTexts, DisplayTextParsesBackToItsPositions)
{
    TCombination back;
    const TCombination full = Comb({12, 30, 41, 48, 49, 4, 10});
    // All seven display values read back into the same positions.
    EXPECT_EQ(ParseCombination(CombinationText(full), back), 7);
    EXPECT_EQ(back, full);

    // A zero is not written, so the later values move down one position.
    EXPECT_EQ(ParseCombination(CombinationText(Comb({5, 0, 10, 20, 30, 1, 2})), back), 6);
    EXPECT_EQ(back, Comb({5, 10, 20, 30, 1, 2}));
}

} // namespace
