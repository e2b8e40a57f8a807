/*
 * Checks how a calendar day maps to the game period in force: its highest star, its prize ranks,
 * its grid price, and the rules built from it. It also checks how a match of numbers and stars
 * ranks under the first period and the current one, and which weekdays hold draws. Last, it checks
 * that date text reads back to the same day. Each lookup returns a reference into the sequence
 * from GamePeriods(). CurrentGamePeriod() refers to that sequence's last element.
 */
#include "core/GamePeriods.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

// Builds a day from chrono's calendar operators. Being constexpr, it fits in the case tables
// below.
constexpr sys_days Day(int y, unsigned m, unsigned d) { return year(y) / month(m) / day(d); }

TEST(GamePeriods, EachDateHasTheStarsAndPriceInForce)
{
    struct Case {
        sys_days date;
        unsigned highestStar;
        std::size_t ranks;
        std::int64_t priceCents;
    };
    // The days sit in pairs on either side of each change of stars, ranks or price. A boundary off
    // by one day fails one of the pair.
    const std::vector<Case> cases = {
        {Day(2004, 2, 13), 9, 12, 200},  {Day(2011, 5, 6), 9, 12, 200},
        {Day(2011, 5, 10), 11, 13, 200}, {Day(2014, 1, 31), 11, 13, 200},
        {Day(2014, 2, 4), 11, 13, 250},  {Day(2016, 9, 23), 11, 13, 250},
        {Day(2016, 9, 27), 12, 13, 250}, {Day(2026, 5, 19), 12, 13, 250},
    };
    for (const Case &c : cases) {
        const TGamePeriod &period = GamePeriodOn(c.date);
        // A failure is tagged with the day's count since the epoch, so the failing case can be
        // found.
        EXPECT_EQ(period.HighestStar, c.highestStar) << c.date.time_since_epoch().count();
        EXPECT_EQ(period.Ranks.size(), c.ranks) << c.date.time_since_epoch().count();
        EXPECT_EQ(GridPriceCents(c.date), c.priceCents) << c.date.time_since_epoch().count();
        // The period's rules: the window's, with the stars of the date.
        TGameRules rules = EuroMillionsRules;
        // The expected rules are the base rules with only the highest star of that date changed.
        // GameRulesIn must give exactly that, as compared by ==.
        rules.HighestStar = static_cast<std::uint8_t>(c.highestStar);
        EXPECT_TRUE(GameRulesIn(period) == rules) << c.date.time_since_epoch().count();
    }
    EXPECT_EQ(FirstDrawDate(), Day(2004, 2, 13));
    // Comparing addresses shows that the current period is the very last element of the sequence,
    // not an equal copy.
    EXPECT_EQ(&CurrentGamePeriod(), &GamePeriods().back());
}

TEST(GamePeriods, TheOldFormulaRanksInItsOwnOrderWithoutTwoNumbersAlone)
{
    // Any day before the ranks changed picks the first period.
    const TGamePeriod &old = GamePeriodOn(Day(2010, 1, 1));
    const TGamePeriod &now = CurrentGamePeriod();
    // found: rank until 10 May 2011, rank since
    const std::vector<std::pair<TFound, std::pair<int, int>>> cases = {
        {{5, 2}, {1, 1}},  {{5, 1}, {2, 2}},   {{5, 0}, {3, 3}},   {{4, 2}, {4, 4}},
        {{4, 1}, {5, 5}},  {{4, 0}, {6, 7}},   {{3, 2}, {7, 6}},   {{3, 1}, {8, 9}},
        {{2, 2}, {9, 8}},  {{3, 0}, {10, 10}}, {{1, 2}, {11, 11}}, {{2, 1}, {12, 12}},
        {{2, 0}, {0, 13}}, {{1, 1}, {0, 0}},   {{0, 2}, {0, 0}},
    };
    // Each case gives the rank under the old ranks, then under the current ones; 0 means no prize.
    // For example, 4 numbers and no star rank 6 under the old ranks but 7 now, trading places with
    // 3 + 2. A match of 2 numbers and no star wins nothing under the old ranks but rank 13 now.
    for (const auto &[found, ranks] : cases) {
        EXPECT_EQ(PrizeRankIn(old, found), ranks.first)
            << static_cast<int>(found.NumbersFound) << " + " << static_cast<int>(found.StarsFound);
        EXPECT_EQ(PrizeRankIn(now, found), ranks.second)
            << static_cast<int>(found.NumbersFound) << " + " << static_cast<int>(found.StarsFound);
    }
}

// Friday alone until 9 May 2011, then Tuesday and Friday.
TEST(GamePeriods, DrawsTakePlaceOnTheDaysOfTheirPeriod)
{
    const std::vector<std::pair<sys_days, bool>> cases = {
        {Day(2004, 2, 13), true},                             // the first draw, a Friday
        {Day(2004, 2, 14), false},                            // Saturday
        {Day(2011, 5, 3), false},                             // a Tuesday of the old formula
        {Day(2011, 5, 6), true},   {Day(2011, 5, 10), true},  // the first Tuesday draw
        {Day(2011, 5, 11), false}, {Day(2021, 11, 4), false}, // Thursday
        {Day(2026, 5, 19), true},  {Day(2026, 5, 15), true},  {Day(2026, 5, 17), false}, // Sunday
    };
    // A day is a draw day only if its weekday is one of those of the period in force on that day,
    // so the same weekday can differ across a change.
    for (const auto &[date, drawn] : cases)
        EXPECT_EQ(IsDrawDay(date), drawn) << date.time_since_epoch().count();
    EXPECT_EQ(DrawDaysText(GamePeriods().front()), "le vendredi");
    EXPECT_EQ(DrawDaysText(CurrentGamePeriod()), "le mardi et le vendredi");
    // WeekdayName gives a C string, so EXPECT_STREQ compares the text rather than the pointers.
    EXPECT_STREQ(WeekdayName(weekday(Day(2021, 11, 4))), "jeudi");
    EXPECT_STREQ(WeekdayName(Sunday), "dimanche");
}

} // namespace

TEST(GamePeriods, ADateTextReadsBackToItsDayAndNothingElseReads)
{
    // Years of fewer than four digits too: a pause typed from 01/01/0001 is
    // kept in those words and must read back.
    for (const sys_days date : {Day(2004, 2, 13), Day(2020, 2, 29), Day(2026, 12, 31), Day(1, 1, 1),
                                Day(0, 3, 1), Day(999, 12, 31), Day(9999, 12, 31)})
        EXPECT_EQ(DateOfText(DateText(date)), date) << DateText(date);
    // Each text breaks one rule of the day/month/year form. The list covers a day that does not
    // exist in that month or year, a zero day, a thirteenth month, and a missing leading zero. It
    // also covers another separator, a two-digit year, a trailing space, a letter among the
    // digits, and a sign in the year.
    for (const char *text : {"", "29/02/2021", "31/04/2020", "00/01/2020", "01/13/2020", "1/1/2020",
                             "01-01-2020", "01/01/20", "01/01/2020 ", "0a/01/2020", "01/01/+020"})
        EXPECT_EQ(DateOfText(text), std::nullopt) << '"' << text << '"';
}
