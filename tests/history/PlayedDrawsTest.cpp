#include "history/PlayedDraws.h"
#include "GridsTestSupport.h"
#include "history/HistoryEngine.h"

#include <gtest/gtest.h>

#include <fstream>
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

namespace {

// The operator's archive of 2020's layout: 657 draws, from 04/02/2020 to
// 19/05/2026, all at 2,50 € a grid (core/GamePeriods.cpp), 90,00 € the 36.
const std::string Archive = CARLUNE_TEST_DATA "/euromillions_202002.csv";

class PlayedFigures : public HistoryTest::WithBuiltInGrids {};

} // namespace

// The figures count the draws played only; the records of the others come
// with their would-be winnings and no stake. The counts and winnings were
// worked out from the archive itself, not by this engine:
//   draws:    awk -F';' 'NR>1 && $2 ~ /^MARDI/' euromillions_202002.csv | wc -l
//             (329 Tuesdays; VENDREDI: 328 Fridays; $3 !~ /\/2021$/: 552 outside
//             2021; year of $3 >= 2024: 249; Fridays from 2021 outside July and
//             August 2021: 272)
//   winnings: the rows of `carlune-check --csv --tableau tirages` over every
//             draw, their "Gains" summed by the weekday of their date
//             (`date -d ... +%u`) or by year: 4 943,10 € on Tuesdays,
//             4 737,00 € on Fridays (9 680,10 € in all), 8 262,40 € outside
//             2021 (9 680,10 less 2021's 1 417,70), 3 566,60 € from 2024.
//   stake:    draws x 90,00 €.
TEST_F(PlayedFigures, StakeAndWinningsCountTheDrawsPlayedOnly)
{
    const auto pause = [](std::string_view text) { return std::get<TPause>(PauseOfText(text)); };
    struct TCase {
        const char *Name;
        TPlayedDays Days;
        std::optional<sys_days> From;
        std::vector<TPause> Pauses;
        unsigned Played;
        std::int64_t Stake, Winnings;
    };
    const std::vector<TCase> cases = {
        {"every draw", TPlayedDays::Every, {}, {}, 657, 5913000, 968010},
        {"Tuesdays", TPlayedDays::Tuesdays, {}, {}, 329, 2961000, 494310},
        {"Fridays", TPlayedDays::Fridays, {}, {}, 328, 2952000, 473700},
        {"a pause of 2021",
         TPlayedDays::Every,
         {},
         {pause("01/01/2021-31/12/2021")},
         552,
         4968000,
         826240},
        {"from 2024", TPlayedDays::Every, Day(2024, 1, 1), {}, 249, 2241000, 356660},
        {"Fridays from 2021 but the summer",
         TPlayedDays::Fridays,
         Day(2021, 1, 1),
         {pause("01/07/2021-31/08/2021")},
         272,
         2448000,
         401160},
    };
    for (const TCase &c : cases) {
        TPlayedDraws played;
        played.SetDays(c.Days);
        played.SetFrom(c.From);
        for (const TPause &p : c.Pauses)
            played.AddPause(p);
        struct TSink final : TRecordSink, THistoryLog {
            void Record(const TScoredDraw &scored) override
            {
                Totals.Record(scored);
                if (!scored.Played) {
                    UnplayedStake += scored.Stake;
                    UnplayedWinnings += scored.Winnings.value_or(0);
                }
            }
            void Write(std::string_view message) override { ADD_FAILURE() << message; }
            THistoryTotals Totals;
            std::int64_t UnplayedStake = 0, UnplayedWinnings = 0;
        } sink;
        THistoryEngine engine({Day(2026, 12, 17), false}, std::nullopt, sink, sink);
        engine.SetPlayed(played);
        std::ifstream in(Archive, std::ios::binary);
        ASSERT_FALSE(engine.Read("-", in)) << c.Name;
        engine.Finish();
        const TMoney &total = sink.Totals.Money.Total;
        EXPECT_EQ(total.Draws, c.Played) << c.Name;
        EXPECT_EQ(sink.Totals.NotPlayed, 657 - c.Played) << c.Name;
        EXPECT_EQ(total.Stake, c.Stake) << c.Name;
        EXPECT_EQ(total.Winnings, c.Winnings) << c.Name;
        EXPECT_EQ(total.Net(), c.Winnings - c.Stake) << c.Name;
        EXPECT_EQ(sink.Totals.Summary.Usual.Draws + sink.Totals.Summary.StarTwelve.Draws, c.Played)
            << c.Name;
        // The draws not played keep what they would have won, and cost nothing.
        EXPECT_EQ(sink.UnplayedStake, 0) << c.Name;
        EXPECT_EQ(sink.UnplayedWinnings, 968010 - c.Winnings) << c.Name;
    }
}

// An undated draw cannot be placed on a day: it is played only when every
// draw is.
TEST_F(PlayedFigures, AnUndatedDrawIsPlayedOnlyWhenEveryDrawIs)
{
    const THistoryDraw undated{};
    const SoftwareUtils::TGamePeriod &period = SoftwareUtils::CurrentGamePeriod();
    for (const TPlayedDays days : {TPlayedDays::Every, TPlayedDays::Fridays}) {
        TScoredDraw scored{undated, period, {}, 0, 9000, std::nullopt};
        TPlayedDraws played;
        played.SetDays(days);
        MarkPlayed(scored, played);
        EXPECT_EQ(scored.Played, days == TPlayedDays::Every);
        EXPECT_EQ(scored.Stake, days == TPlayedDays::Every ? 9000 : 0);
    }
}
