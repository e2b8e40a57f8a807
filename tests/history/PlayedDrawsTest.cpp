#include "history/PlayedDraws.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CarluneHistory;
using namespace std::chrono;

namespace {

constexpr sys_days Day(int y, unsigned m, unsigned d) { return year(y) / month(m) / day(d); }

TPause PauseOf(std::string_view text) { return std::get<TPause>(PauseOfText(text)); }

TEST(PlayedDraws, EachChoiceKeepsItsDrawsOnly)
{
    TPlayedDraws fridaysFrom2021;
    fridaysFrom2021.SetDays(TPlayedDays::Fridays);
    fridaysFrom2021.SetFrom(Day(2021, 1, 1));
    TPlayedDraws tuesdaysWithPauses;
    tuesdaysWithPauses.SetDays(TPlayedDays::Tuesdays);
    tuesdaysWithPauses.AddPause(PauseOf("01/07/2021-31/08/2021"));
    tuesdaysWithPauses.AddPause(PauseOf("25/12/2021-25/12/2021"));

    struct Case {
        const TPlayedDraws &played;
        sys_days day;
        bool expected;
    };
    const TPlayedDraws every;
    const std::vector<Case> cases = {
        {every, Day(2004, 2, 13), true},
        {every, Day(2026, 12, 15), true},
        {fridaysFrom2021, Day(2020, 12, 25), false}, // a Friday before the first date
        {fridaysFrom2021, Day(2021, 1, 1), true},    // the first date itself, a Friday
        {fridaysFrom2021, Day(2021, 1, 5), false},   // a Tuesday
        {tuesdaysWithPauses, Day(2021, 6, 29), true},
        {tuesdaysWithPauses, Day(2021, 7, 2), false},  // a Friday
        {tuesdaysWithPauses, Day(2021, 7, 6), false},  // in the summer's pause
        {tuesdaysWithPauses, Day(2021, 8, 31), false}, // its last day
        {tuesdaysWithPauses, Day(2021, 9, 7), true},
        {tuesdaysWithPauses, Day(2011, 5, 10), true}, // the first Tuesday draw
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.played.Played(c.day), c.expected)
            << PlayedText(c.played) << " / " << c.day.time_since_epoch().count();
    EXPECT_TRUE(every.EveryDraw());
    EXPECT_FALSE(fridaysFrom2021.EveryDraw());
}

TEST(PlayedDraws, PausesThatMeetOrTouchBecomeOneInDateOrder)
{
    TPlayedDraws played;
    played.AddPause(PauseOf("01/09/2022-30/09/2022"));
    played.AddPause(PauseOf("01/03/2022-31/03/2022"));
    played.AddPause(PauseOf("01/04/2022-10/04/2022")); // the day after March's last
    played.AddPause(PauseOf("20/09/2022-05/10/2022")); // over September's end
    played.AddPause(PauseOf("01/06/2022-01/06/2022"));
    const std::vector<TPause> expected = {PauseOf("01/03/2022-10/04/2022"),
                                          PauseOf("01/06/2022-01/06/2022"),
                                          PauseOf("01/09/2022-05/10/2022")};
    EXPECT_EQ(played.Pauses(), expected);
    // One pause that covers them all leaves one.
    played.AddPause(PauseOf("01/01/2022-31/12/2022"));
    EXPECT_EQ(played.Pauses(), std::vector<TPause>{PauseOf("01/01/2022-31/12/2022")});
}

TEST(PlayedDraws, TheChoiceIsSaidInFrenchAndItsWordsReadBack)
{
    TPlayedDraws played;
    EXPECT_EQ(PlayedText(played), "tous les tirages");
    played.SetDays(TPlayedDays::Fridays);
    played.SetFrom(Day(2011, 1, 7));
    EXPECT_EQ(PlayedText(played), "les vendredis depuis le 07/01/2011");
    played.AddPause(PauseOf("01/07/2021-31/08/2021"));
    EXPECT_EQ(PlayedText(played),
              "les vendredis depuis le 07/01/2011, sauf du 01/07/2021 au 31/08/2021");
    played.AddPause(PauseOf("01/01/2023-31/01/2023"));
    played.AddPause(PauseOf("01/01/2024-31/01/2024"));
    EXPECT_EQ(PlayedText(played), "les vendredis depuis le 07/01/2011, sauf du 01/07/2021 au "
                                  "31/08/2021, du 01/01/2023 au 31/01/2023 et du 01/01/2024 au "
                                  "31/01/2024");

    for (const TPlayedDays days : {TPlayedDays::Every, TPlayedDays::Tuesdays, TPlayedDays::Fridays})
        EXPECT_EQ(PlayedDaysOfText(PlayedDaysWord(days)), days);
    EXPECT_EQ(PlayedDaysOfText("vendredi"), TPlayedDays::Fridays);
    for (const char *text : {"", "Mardis", "lundis", "tous "})
        EXPECT_EQ(PlayedDaysOfText(text), std::nullopt) << text;

    const TPause pause = PauseOf("01/07/2021-31/08/2021");
    EXPECT_EQ(PauseOf(PauseText(pause)), pause);
}

TEST(PlayedDraws, AMisshapenPauseSaysWhy)
{
    struct Case {
        const char *text, *reason;
    };
    const char *shape = "une pause s'écrit jj/mm/aaaa-jj/mm/aaaa, du premier jour au dernier";
    const std::vector<Case> cases = {
        {"", shape},
        {"01/07/2021", shape},
        {"01/07/2021-", shape},
        {"01/07/2021-31/06/2021", shape}, // a day June lacks
        {"1/7/2021-31/8/2021", shape},
        {"31/08/2021-01/07/2021",
         "une pause finit avant de commencer : du 31/08/2021 au 01/07/2021"},
    };
    for (const Case &c : cases) {
        const auto result = PauseOfText(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.reason) << c.text;
    }
}

} // namespace
