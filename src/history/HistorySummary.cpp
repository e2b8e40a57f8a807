#include "history/HistorySummary.h"

#include "history/Money.h"

namespace CarluneHistory {

using namespace SoftwareUtils;

void TTally::Add(const TDrawOutcome &outcome)
{
    ++Draws;
    if (outcome.BestRank == 0)
        ++NoPrize;
    for (std::size_t i = 0; i < WinsByRank.size(); ++i) {
        WinsByRank[i] += outcome.WinsByTodaysRank[i];
        DrawsByRank[i] += outcome.WinsByTodaysRank[i] != 0 ? 1u : 0u;
    }
}

std::optional<std::int64_t> DrawWinnings(const TDrawOutcome &outcome, const THistoryDraw &draw)
{
    std::int64_t winnings = 0;
    for (std::size_t i = 0; i < outcome.WinsByRank.size(); ++i) {
        if (outcome.WinsByRank[i] == 0)
            continue;
        if (draw.PayoutCents[i] == UnknownPayout)
            return std::nullopt;
        winnings += outcome.WinsByRank[i] * draw.PayoutCents[i];
    }
    return winnings;
}

TScoredDraw ScoreDraw(const TGridScorer &scorer, const THistoryDraw &draw,
                      const std::optional<std::int64_t> &gridPriceCents)
{
    const TGamePeriod &period = draw.Day ? GamePeriodOn(*draw.Day) : CurrentGamePeriod();
    TScoredDraw scored{draw, period, scorer.Check(draw.Draw, period), std::nullopt, 0};
    scored.Winnings = DrawWinnings(scored.Outcome, draw);
    scored.Stake = static_cast<std::int64_t>(GridCount) *
                   gridPriceCents.value_or(GridPriceCents(draw.Day.value_or(period.From)));
    return scored;
}

void TMoney::Add(std::int64_t stake, const std::optional<std::int64_t> &winnings)
{
    AddExactly(Stake, stake);
    if (winnings)
        AddExactly(Winnings, *winnings);
    else
        ++UnknownWinnings;
    ++Draws;
}

void THistoryMoney::Add(const TScoredDraw &scored)
{
    const THistoryDraw &draw = scored.Draw;
    const TDrawOutcome &outcome = scored.Outcome;
    Total.Add(scored.Stake, scored.Winnings);
    if (scored.Winnings) {
        // Today's rank of what each won rank found, to sum payouts per row.
        const TGamePeriod &period = scored.Period;
        for (std::size_t i = 0; i < outcome.WinsByRank.size() && i < period.Ranks.size(); ++i)
            if (outcome.WinsByRank[i] != 0)
                AddExactly(WinningsByTodaysRank[PrizeRank(period.Ranks[i]) - 1u],
                           outcome.WinsByRank[i] * draw.PayoutCents[i]);
    }
    if (!draw.Day) {
        ByYear[UndatedYear].Add(scored.Stake, scored.Winnings);
        return;
    }
    const std::chrono::year_month_day date(*draw.Day);
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    // Draws come in date order, newest or oldest first: the last entry is
    // mostly the one again.
    const auto entry = [](std::map<int, TMoney> &map, std::pair<int, TMoney *> &last, int key) {
        if (last.second == nullptr || last.first != key)
            last = {key, &map[key]};
        return last.second;
    };
    entry(ByYear, FLastYear, year)->Add(scored.Stake, scored.Winnings);
    entry(ByMonth, FLastMonth, year * 12 + month - 1)->Add(scored.Stake, scored.Winnings);
}

} // namespace CarluneHistory
