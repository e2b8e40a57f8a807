/*
 * Tests TSeenDraws, which keeps one draw per day as copies are inserted. Each copy is classed
 * against the copies before it as New, Again, WithPayouts, OtherPayouts or OtherNumbers. DrawOn
 * gives a day's draw as text with numbers and stars in ascending order, and a separate mark is
 * kept per day. Copies differ only in their number strings and their rank-13 payout. One test
 * repeats the checks under other held core rules to show that each date's period decides how a
 * draw is read.
 */
#include "history/SeenDraws.h"
#include "GridsTestSupport.h"

#include "core/GamePeriods.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

// Adds nothing to WithBuiltInGrids.
class SeenDraws : public HistoryTest::WithBuiltInGrids {};

// One copy: its numbers as read, its rank-13 payout, and the class expected on insertion.
struct Copy {
    std::string numbers;
    std::int64_t rank13Cents; // UnknownPayout: the file gives none
    TSeen seen;
};

// Every payout is unknown except index 12, rank 13's, so copies can differ in payouts only there.
THistoryDraw DrawOf(const Copy &copy, sys_days day)
{
    THistoryDraw draw;
    draw.Day = day;
    ParseCombination(copy.numbers, draw.Draw);
    draw.PayoutCents.fill(UnknownPayout);
    draw.PayoutCents[12] = copy.rank13Cents;
    return draw;
}

// Copies of the draw of one day, in the order read: what each is to those
// before it. Payouts come with the first copy that has them, in any order.
TEST_F(SeenDraws, TellsACopyFromAnotherDrawWhateverTheOrder)
{
    const std::string may19 = "12 20 45 38 02 05 02";
    // Once a copy has brought payouts (WithPayouts), a later copy with the same payouts or with
    // none is Again, while a copy with different ones is OtherPayouts.
    const std::vector<std::pair<std::string, std::vector<Copy>>> cases = {
        {"the same numbers in another order",
         {{may19, 430, TSeen::New}, {"02 12 20 38 45 02 05", 430, TSeen::Again}}},
        {"a copy without payouts after one with",
         {{may19, 430, TSeen::New}, {may19, UnknownPayout, TSeen::Again}}},
        {"a copy with payouts after one without",
         {{may19, UnknownPayout, TSeen::New},
          {may19, 430, TSeen::WithPayouts},
          {may19, 430, TSeen::Again},
          {may19, UnknownPayout, TSeen::Again}}},
        {"two copies without payouts",
         {{may19, UnknownPayout, TSeen::New}, {may19, UnknownPayout, TSeen::Again}}},
        {"other payouts", {{may19, 430, TSeen::New}, {may19, 440, TSeen::OtherPayouts}}},
        {"other payouts once the first are known",
         {{may19, UnknownPayout, TSeen::New},
          {may19, 430, TSeen::WithPayouts},
          {may19, 440, TSeen::OtherPayouts}}},
        {"another draw",
         {{may19, 430, TSeen::New}, {"01 02 03 04 05 01 02", 430, TSeen::OtherNumbers}}},
    };
    const sys_days day = 2026y / May / 19;
    for (const auto &[name, copies] : cases) {
        // A fresh set for each case, so copies are compared only within their case.
        TSeenDraws seen;
        for (std::size_t i = 0; i < copies.size(); ++i)
            EXPECT_EQ(seen.Insert(DrawOf(copies[i], day)), copies[i].seen)
                << name << ", copy " << i + 1;
        // The day keeps its first copy's draw, written in ascending order: "12 20 45 38 02 05 02"
        // gives "02-12-20-38-45 ¤02 ¤05", even after another draw was offered.
        EXPECT_EQ(seen.DrawOn(day), "02-12-20-38-45 ¤02 ¤05") << name;
    }
}

TEST_F(SeenDraws, KeepsAMarkBesideEachDay)
{
    TSeenDraws seen;
    const sys_days first = FirstDrawDate(), later = 2026y / May / 19;
    // A day never inserted has mark 0 and empty draw text.
    EXPECT_EQ(seen.Mark(later), 0u);
    EXPECT_EQ(seen.DrawOn(later), "");
    seen.Insert(DrawOf({"01 02 03 04 05 01 02", UnknownPayout, TSeen::New}, first));
    seen.Insert(DrawOf({"12 20 45 38 02 05 02", UnknownPayout, TSeen::New}, later));
    seen.SetMark(later, 7);
    EXPECT_EQ(seen.Mark(later), 7u);
    EXPECT_EQ(seen.Mark(first), 0u);
    // Three days after a marked day is an unseen day, so its mark is 0.
    EXPECT_EQ(seen.Mark(later + days(3)), 0u);
    EXPECT_EQ(seen.DrawOn(first), "01-02-03-04-05 ¤01 ¤02");
}

// The draws of each period told apart and written back by the rules of
// their period, whatever the core's GameRules hold: a second star differing
// is another draw.
TEST_F(SeenDraws, ReadsEachDrawByTheRulesOfItsPeriodWhateverTheCoreHolds)
{
    struct Case {
        sys_days day;
        std::string first, second;
        TSeen seen;
        std::string drawOn;
    };
    // The stars swapped on 2004 and 2016 dates still give Again. A second star of 11 against 10 in
    // 2011, or one number changed in 2026, gives OtherNumbers.
    const std::vector<Case> cases = {
        {2004y / February / 13, "16 29 32 36 41 07 09", "41 36 32 29 16 09 07", TSeen::Again,
         "16-29-32-36-41 ¤07 ¤09"},
        {2011y / May / 13, "01 21 32 40 44 01 11", "01 21 32 40 44 01 10", TSeen::OtherNumbers,
         "01-21-32-40-44 ¤01 ¤11"},
        {2016y / September / 27, "49 48 46 45 44 10 12", "44 45 46 48 49 12 10", TSeen::Again,
         "44-45-46-48-49 ¤10 ¤12"},
        {2026y / May / 19, "12 20 45 38 02 05 02", "12 20 45 38 01 05 02", TSeen::OtherNumbers,
         "02-12-20-38-45 ¤02 ¤05"},
    };
    std::vector<HistoryTest::TOtherRules> rules = HistoryTest::OtherGameRules;
    // Also runs the cases with EuroMillionsRules held, beside the other rule sets.
    rules.push_back({"the window's rules", EuroMillionsRules});
    for (const HistoryTest::TOtherRules &other : rules) {
        const HistoryTest::TRulesHeld held(other.Rules);
        // One set per rule set, shared by the four days; each case's day is distinct, so the cases
        // do not collide.
        TSeenDraws seen;
        for (const Case &c : cases) {
            const std::string name = DateText(c.day) + ", " + other.Name;
            EXPECT_EQ(seen.Insert(DrawOf({c.first, UnknownPayout, TSeen::New}, c.day)), TSeen::New)
                << name;
            EXPECT_EQ(seen.Insert(DrawOf({c.second, UnknownPayout, c.seen}, c.day)), c.seen)
                << name;
            EXPECT_EQ(seen.DrawOn(c.day), c.drawOn) << name;
        }
    }
}

} // namespace
