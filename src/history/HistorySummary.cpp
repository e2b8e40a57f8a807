/*
 * Scores draws and adds them up. ScoreDraw finds a draw's period, checks the grids and prices the
 * stake, DrawWinnings turns the ranks won into cents, and MarkPlayed zeroes the stake of draws not
 * played. TTally counts outcomes by today's ranks. THistoryMoney adds stake and winnings to the
 * total, per today's rank, per year and per month.
 */
#include "history/HistorySummary.h"

#include "history/Money.h"

#include <algorithm>

namespace CarluneHistory {

using namespace SoftwareUtils;

void TTally::Add(const TDrawOutcome &outcome)
{
    ++Draws;
    // A BestRank of 0 means nothing was won, and such a draw adds only to NoPrize.
    if (outcome.BestRank == 0) {
        ++NoPrize;
        return;
    }
    for (std::size_t i = 0; i < WinsByRank.size(); ++i) {
        WinsByRank[i] += outcome.WinsByTodaysRank[i];
        // A draw whose grids won today's rank at index 1 three times adds 3 to WinsByRank[1] and 1
        // to DrawsByRank[1].
        DrawsByRank[i] += outcome.WinsByTodaysRank[i] != 0 ? 1u : 0u;
    }
}

std::optional<std::int64_t> DrawWinnings(const TDrawOutcome &outcome, const THistoryDraw &draw)
{
    // BestRank is 1-based: with BestRank 3 the loop starts at index 2, and with 0 it starts past
    // the end, giving 0.
    std::int64_t winnings = 0;
    // No rank better than the best was won, and none at all without a best.
    for (std::size_t i = outcome.BestRank == 0 ? outcome.WinsByRank.size() : outcome.BestRank - 1u;
         i < outcome.WinsByRank.size(); ++i) {
        if (outcome.WinsByRank[i] == 0)
            continue;
        // One won rank without a payout makes the whole draw's winnings unknown, not a partial
        // sum.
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
    TScoredDraw scored{draw,         period, scorer.Check(draw.Draw, period),
                       std::nullopt, 0,      std::nullopt};
    scored.Winnings = DrawWinnings(scored.Outcome, draw);
    // The stake is the grid count times the given price, or times the price on the draw's day; an
    // undated draw takes the start of today's period.
    scored.Stake = static_cast<std::int64_t>(GridCount) *
                   gridPriceCents.value_or(GridPriceCents(draw.Day.value_or(period.From)));
    return scored;
}

void MarkPlayed(TScoredDraw &scored, const TPlayedDraws &played)
{
    const std::optional<std::chrono::sys_days> &day = scored.Draw.Day;
    // An undated draw has no day to look up, so it is played only when every draw is.
    scored.Played = played.EveryDraw() || (day && played.Played(*day));
    if (!scored.Played)
        scored.Stake = 0;
}

void THistoryMoney::Add(const TScoredDraw &scored)
{
    const THistoryDraw &draw = scored.Draw;
    const TDrawOutcome &outcome = scored.Outcome;
    Total.Add(scored.Stake, scored.Winnings);
    if (HasPayouts(draw))
        ++DrawsWithPayouts;
    // Today's rank of what each won rank found, to sum payouts per row; a
    // rank without its payout leaves the others exact.
    const TGamePeriod &period = scored.Period;
    const auto &todaysRanks = FTodaysRanks.Of(period);
    // Only the ranks that both the outcome and the period have are summed.
    const std::size_t ranks = std::min(outcome.WinsByRank.size(), period.Ranks.size());
    for (std::size_t i = outcome.BestRank == 0 ? ranks : outcome.BestRank - 1u; i < ranks; ++i) {
        if (outcome.WinsByRank[i] == 0)
            continue;
        // todaysRanks holds 1-based ranks, hence the minus one.
        const std::size_t today = todaysRanks[i] - 1u;
        if (draw.PayoutCents[i] == UnknownPayout)
            ++UnknownByTodaysRank[today];
        else
            AddExactly(WinningsByTodaysRank[today], outcome.WinsByRank[i] * draw.PayoutCents[i]);
    }
    // Draws come in date order, newest or oldest first, or all undated: the
    // last entry is mostly the one again.
    const auto entry = [](std::map<int, TMoney> &map, std::pair<int, TMoney *> &last, int key) {
        // std::map nodes do not move on insertion, so the cached pointer stays valid while other
        // keys are added.
        if (last.second == nullptr || last.first != key)
            last = {key, &map[key]};
        return last.second;
    };
    if (!draw.Day) {
        // Undated draws go only to the UndatedYear entry, never to ByMonth.
        entry(ByYear, FLastYear, UndatedYear)->Add(scored.Stake, scored.Winnings);
        return;
    }
    const std::chrono::year_month_day date(*draw.Day);
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    entry(ByYear, FLastYear, year)->Add(scored.Stake, scored.Winnings);
    // Months share one integer key: March 2024 gives 2024 × 12 + 3 − 1 = 24290.
    entry(ByMonth, FLastMonth, year * 12 + month - 1)->Add(scored.Stake, scored.Winnings);
}

} // namespace CarluneHistory
