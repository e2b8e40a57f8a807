/*
 * Checks the money helpers: reading euro text as cents, writing counts and amounts with grouped
 * digits, and summing stakes and winnings over scored draws. The first three tests call free
 * functions on fixed cases. The fixture test builds THistoryDraw records by hand, scores each one
 * with a TGridScorer over the built-in grids, and adds the results to THistoryMoney. It then
 * checks the figures by rank, by year and in total. A payout left at UnknownPayout is what makes a
 * won rank count as unknown rather than as zero.
 */
#include "history/Money.h"

#include "GridsTestSupport.h"
#include "history/HistorySummary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

TEST(Money, ReadsEurosWithTwoDecimalsAtMost)
{
    // Each text is paired with its cents, or nullopt where it must be refused. For example, "4,3"
    // gives 4 € and 30 cents, so 430, while "4,301" has three decimals and is refused. A
    // thirteen-digit euro part is refused even though it fits in an int64.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"195442,20", 19544220},
        {",90", 90},
        {"5", 500},
        {"2.50", 250},
        {"4,3", 430},
        {"0", 0},
        {"", std::nullopt},
        {"4,301", std::nullopt},
        {"4,", std::nullopt},
        {"-5", std::nullopt},
        {"4 30", std::nullopt},
        {"1,2x", std::nullopt},
        {"999999999999,99", 99999999999999},
        {"1000000000000", std::nullopt},
        // Beyond what an int64 holds, in euros or in cents: refused, not wrapped.
        {"7777777777777777777", std::nullopt},
        {"77777777777777777777777777,50", std::nullopt},
    };
    for (const auto &[text, cents] : cases)
        EXPECT_EQ(CentsOfEuros(text), cents) << text;
}

// Counts in the words the programs write: digits grouped by threes with the
// amounts' own separator, and the noun singular below two.
TEST(Money, WritesCountsAsAmountsAre)
{
    // Each count is paired with its bare digits and with the phrase Counted builds from it; the
    // uint64 maximum checks grouping on twenty digits.
    struct Case {
        std::uint64_t count;
        std::string text, counted;
    };
    const std::vector<Case> cases = {
        {0, "0", "0 champ"},
        {1, "1", "1 champ"},
        {2, "2", "2 champs"},
        {999, "999", "999 champs"},
        {1000, "1 000", "1 000 champs"},
        {104857600, "104 857 600", "104 857 600 champs"},
        {std::numeric_limits<std::uint64_t>::max(), "18 446 744 073 709 551 615",
         "18 446 744 073 709 551 615 champs"},
    };
    for (const Case &c : cases) {
        // AmountText(123456700) writes 1 234 567,00 €, so its first nine characters must match
        // CountText(1234567) whatever the separator is.
        EXPECT_EQ(CountText(c.count), c.text) << c.count;
        EXPECT_EQ(Counted(c.count, "champ", "champs"), c.counted) << c.count;
    }
    // The separator is the amounts' one, whatever it is.
    EXPECT_EQ(CountText(1234567), AmountText(123456700, TFormat::Text).substr(0, 9));
}

TEST(Money, WritesAmountsForPeopleAndForScripts)
{
    // Text adds grouping and the euro sign, while Csv has neither; the int64 minimum checks that a
    // negative amount is written without overflow.
    struct Case {
        std::int64_t cents;
        std::string text, csv;
    };
    const std::vector<Case> cases = {
        {968010, "9 680,10 €", "9680,10"},
        {-7200, "-72,00 €", "-72,00"},
        {5, "0,05 €", "0,05"},
        {0, "0,00 €", "0,00"},
        {100000000, "1 000 000,00 €", "1000000,00"},
        {std::numeric_limits<std::int64_t>::min(), "-92 233 720 368 547 758,08 €",
         "-92233720368547758,08"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AmountText(c.cents, TFormat::Text), c.text);
        EXPECT_EQ(AmountText(c.cents, TFormat::Csv), c.csv);
    }
}

// The fixture supplies Grids, the built-in grids every draw is scored against.
class HistoryMoneyTest : public HistoryTest::WithBuiltInGrids {};

// A rank won without its payout leaves that rank and the draw's year and
// total unknown, never a smaller sum; the other ranks stay exact.
TEST_F(HistoryMoneyTest, ARankWonWithoutItsPayoutIsUnknown)
{
    const TGridScorer scorer(Grids);
    struct Draw {
        std::string numbers;
        sys_days day;
        std::vector<std::pair<unsigned, std::int64_t>> payouts; // rank, cents
    };
    // 19/05/2026: rank 1 (grid 1), 12 (three grids), 13 (one grid).
    const std::vector<Draw> draws = {
        {"01 03 25 38 47 01 02", 2026y / May / 19, {{1, 100000000}, {12, 500}, {13, 400}}},
        {"01 03 25 38 47 01 02", 2026y / May / 22, {{1, 100000000}, {12, 500}}},
        {"01 03 25 38 47 01 02", 2025y / May / 23, {{1, 100000000}, {12, 500}, {13, 400}}},
    };
    THistoryMoney money;
    std::vector<THistoryDraw> read(draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        read[i].Day = draws[i].day;
        ParseCombination(draws[i].numbers, read[i].Draw);
        // Filling first leaves every rank missing from payouts unknown rather than zero.
        read[i].PayoutCents.fill(UnknownPayout);
        for (const auto &[rank, cents] : draws[i].payouts)
            read[i].PayoutCents[rank - 1] = cents;
        money.Add(ScoreDraw(scorer, read[i], std::nullopt));
    }
    // Grid 1 wins rank 1 at all three draws: 3 × 100000000 = 300000000.
    EXPECT_EQ(money.WinningsByTodaysRank[0], 300000000);
    EXPECT_EQ(money.UnknownByTodaysRank[0], 0u);
    // Three grids reach rank 12 at each of three draws, 500 each time.
    EXPECT_EQ(money.WinningsByTodaysRank[11], 3 * 3 * 500);
    EXPECT_EQ(money.UnknownByTodaysRank[11], 0u);
    // Rank 13 is paid 400 twice, and on 22/05/2026 it has no payout, so one unknown.
    EXPECT_EQ(money.WinningsByTodaysRank[12], 2 * 400);
    EXPECT_EQ(money.UnknownByTodaysRank[12], 1u);
    EXPECT_EQ(money.Total.UnknownWinnings, 1u);
    EXPECT_EQ(money.ByYear.at(2026).UnknownWinnings, 1u);
    EXPECT_EQ(money.ByYear.at(2025).UnknownWinnings, 0u);
    // The 2025 draw alone: rank 1, three rank 12s and one rank 13.
    EXPECT_EQ(money.ByYear.at(2025).Winnings, 100000000 + 3 * 500 + 400);
    EXPECT_EQ(money.DrawsWithPayouts, 3u);
    EXPECT_FALSE(money.NoPayouts());

    // No payout at all: a plain list.
    THistoryMoney plain;
    // An empty THistoryMoney does not count as having no payouts.
    EXPECT_FALSE(plain.NoPayouts());
    // This clears every payout of the first draw, which still has its winning grids.
    read[0].PayoutCents.fill(UnknownPayout);
    plain.Add(ScoreDraw(scorer, read[0], std::nullopt));
    EXPECT_TRUE(plain.NoPayouts());
    // Stake is 36 grids at 250 cents each.
    EXPECT_EQ(plain.Total.Stake, 36 * 250);
    EXPECT_EQ(plain.Total.UnknownWinnings, 1u);
}

} // namespace
