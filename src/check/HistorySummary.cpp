#include "HistorySummary.h"

namespace CarluneCheck {

using namespace SoftwareUtils;

TDrawOutcome CheckHistoryDraw(const TCombination &draw, std::span<const TCombination> grids,
                              const TGamePeriod &period)
{
    constexpr std::uint8_t StarTwelve = 12;
    TDrawOutcome outcome;
    for (const TCombination &grid : grids) {
        const TFound shared = SharedValues(draw, grid);
        const std::uint8_t rank = PrizeRankIn(period, shared);
        if (rank == 0)
            continue;
        ++outcome.WinsByRank[rank - 1u];
        ++outcome.WinsByTodaysRank[PrizeRank(shared) - 1u];
        if (outcome.BestRank == 0 || rank < outcome.BestRank)
            outcome.BestRank = rank;
    }
    for (unsigned i = GameRules.FirstStarPos; i <= GameRules.LastStarPos; ++i)
        outcome.StarTwelve = outcome.StarTwelve || draw[i] == StarTwelve;
    return outcome;
}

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

void TMoney::Add(std::int64_t stake, const std::optional<std::int64_t> &winnings)
{
    ++Draws;
    Stake += stake;
    if (winnings)
        Winnings += *winnings;
    else
        ++UnknownWinnings;
}

void THistoryMoney::Add(const THistoryDraw &draw, const TDrawOutcome &outcome,
                        std::int64_t gridPriceCents)
{
    const std::int64_t stake = static_cast<std::int64_t>(GridCount) * gridPriceCents;
    const std::optional<std::int64_t> winnings = DrawWinnings(outcome, draw);
    Total.Add(stake, winnings);
    if (winnings) {
        // Today's rank of what each won rank found, to sum payouts per row.
        const TGamePeriod &period = draw.Day ? GamePeriodOn(*draw.Day) : CurrentGamePeriod();
        for (std::size_t i = 0; i < outcome.WinsByRank.size() && i < period.Ranks.size(); ++i)
            if (outcome.WinsByRank[i] != 0)
                WinningsByTodaysRank[PrizeRank(period.Ranks[i]) - 1u] +=
                    outcome.WinsByRank[i] * draw.PayoutCents[i];
    }
    if (!draw.Day) {
        ByYear[UndatedYear].Add(stake, winnings);
        return;
    }
    const std::chrono::year_month_day date(*draw.Day);
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    ByYear[year].Add(stake, winnings);
    ByMonth[year * 12 + month - 1].Add(stake, winnings);
}

} // namespace CarluneCheck
