/*
 * Adds up each played draw by period, then sets each period's wins and winnings beside their
 * expectation over that many draws, and totals the periods. TCountedDraws collects the records,
 * PeriodLuck weighs one period's counts against its odds and payouts, and TotalLuck adds the
 * periods, with spreads added in quadrature.
 */
#include "history/Expectation.h"

#include <algorithm>
#include <cmath>

namespace CarluneHistory {

using namespace SoftwareUtils;

TCountedDraws::TCountedDraws() : FByPeriod(GamePeriods().size()) {}

void TCountedDraws::Record(const TScoredDraw &scored)
{
    // A draw not played was neither staked nor won: nothing to expect of it.
    if (!scored.Played)
        return;
    // The period's place is its offset within GamePeriods(), so the scored draw's Period must be
    // an element of that array.
    const std::size_t place = static_cast<std::size_t>(&scored.Period - GamePeriods().data());
    TCountedPeriod &counted = FByPeriod.at(place);
    ++counted.Draws;
    AddExactly(counted.Stake, scored.Stake);
    for (std::size_t r = 0; r < scored.Period.Ranks.size(); ++r)
        counted.Wins[r] += scored.Outcome.WinsByRank[r];
    if (scored.Winnings)
        AddExactly(counted.Winnings, *scored.Winnings);
    else
        ++counted.UnknownWinnings;
}

// Clamped at zero: a mean of 3 with a spread of 2 gives 0 rather than -1.
long double TExpected::Low() const { return std::max(0.0L, Mean - 2 * Spread); }

long double TExpected::High() const { return Mean + 2 * Spread; }

std::optional<long double> TExpected::Deviation(long double happened) const
{
    if (Spread <= 0)
        return std::nullopt;
    return (happened - Mean) / Spread;
}

TExpected &TExpected::operator+=(const TExpected &other)
{
    Mean += other.Mean;
    // Independent figures add variances, not spreads: spreads of 3 and 4 give 5.
    Spread = std::sqrt(Spread * Spread + other.Spread * other.Spread);
    return *this;
}

namespace {

// Over `draws` independent draws of the spread of one.
TExpected OverDraws(const TDrawSpread &one, unsigned draws)
{
    // The mean grows with N and the spread with √N: a mean of 0.5 and a variance of 4 over 100
    // draws give a mean of 50 and a spread of 20.
    return {one.Mean * draws, std::sqrt(one.Variance * draws)};
}

} // namespace

TPeriodLuck PeriodLuck(std::size_t place, const TOddsTable &odds, const TRankPayouts &payouts,
                       const TCountedPeriod &counted)
{
    TPeriodLuck luck;
    luck.Place = place;
    luck.Draws = counted.Draws;
    luck.Stake = counted.Stake;
    const std::size_t ranks = odds.WinsByRank.size();
    std::vector<long double> paid(ranks, 0);
    bool known = true;
    for (std::size_t r = 0; r < ranks; ++r) {
        // A weight of 1 on rank r and 0 on every other rank takes that rank's wins alone.
        std::vector<long double> alone(ranks, 0);
        alone[r] = 1;
        luck.Ranks.push_back(
            {OverDraws(SpreadAtDraw(odds, alone), counted.Draws), counted.Wins[r]});
        if (odds.WinsByRank[r] == 0)
            continue;
        // A rank never paid in the period read leaves the winnings unknown,
        // rather than counted for nothing.
        const std::optional<long double> average = payouts.AverageCents(r + 1);
        known = known && average.has_value();
        paid[r] = average.value_or(0);
    }
    if (known)
        luck.Winnings = OverDraws(SpreadAtDraw(odds, paid), counted.Draws);
    luck.UnknownWinnings = counted.UnknownWinnings;
    // What was actually won is given only when every winning draw had a payout.
    if (counted.UnknownWinnings == 0)
        luck.Happened = counted.Winnings;
    return luck;
}

TLuckTotal TotalLuck(const std::vector<TPeriodLuck> &periods)
{
    TLuckTotal total;
    total.Winnings.emplace();
    total.Happened.emplace();
    for (const TPeriodLuck &period : periods) {
        total.Draws += period.Draws;
        AddExactly(total.Stake, period.Stake);
        // Once any period lacks a figure, the total stays without it, because a reset optional is
        // never set again.
        if (total.Winnings && period.Winnings)
            *total.Winnings += *period.Winnings;
        else
            total.Winnings.reset();
        if (total.Happened && period.Happened)
            AddExactly(*total.Happened, *period.Happened);
        else
            total.Happened.reset();
    }
    return total;
}

} // namespace CarluneHistory
