// The odds report: for one draw under the rules of each period of the game,
// today's first, what the 36 grids win, counted over every draw the period
// can make, beside 36 distinct grids picked at random; with a history, what
// they win on average from its payouts, and what the draws counted won
// against what was to be expected of them.
#pragma once

#include "core/Odds.h"
#include "history/Expectation.h"
#include "history/Money.h"
#include "history/RankPayouts.h"
#include "history/Table.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace CarluneHistory {

// One period: its rules, counted for the grids and for grids at random.
struct TPeriodOdds {
    std::size_t Place = 0;      // in GamePeriods()
    std::chrono::sys_days Last; // its last day: today for today's period
    bool Today = false;
    SoftwareUtils::TOddsTable Grids;
    SoftwareUtils::TRandomOdds Random;
    std::int64_t StakeCents = 0; // the grids at one draw

    const SoftwareUtils::TGamePeriod &Period() const;
};

// The built-in grids as the odds count them: under the window's rules with
// the stars of today's game, so that every star of a grid is read.
std::vector<SoftwareUtils::TOddsGrid> OddsGrids();

// Period `place` counted for `grids`: the slow part, under a second. The
// grids cost `gridPriceCents` each, or the price of the period's last day.
TPeriodOdds CountPeriodOdds(std::size_t place, std::span<const SoftwareUtils::TOddsGrid> grids,
                            std::chrono::sys_days today,
                            std::optional<std::int64_t> gridPriceCents);

// Every period, today's first.
std::vector<TPeriodOdds> CountEveryPeriodOdds(std::chrono::sys_days today,
                                              std::optional<std::int64_t> gridPriceCents);

// What a history gives the report: the payouts of every draw read, and the
// draws counted.
struct TOddsHistory {
    const TRankPayoutTotals &Payouts;
    const TCountedDraws &Counted;
};

// The whole report, as carlune-check --chances writes it: `periods` in the
// order given, then, with a history, what happened against what was to be
// expected over the draws counted.
void WriteOddsReport(std::ostream &out, TFormat format, std::span<const TPeriodOdds> periods,
                     std::size_t gridCount, const TOddsHistory *history);

// The expectation of each period of `periods` with draws counted, in their
// order.
std::vector<TPeriodLuck> LuckOf(std::span<const TPeriodOdds> periods, const TOddsHistory &history);

// Per period with draws counted, per rank: the winning grids expected, the
// band, those counted, and how many spreads apart.
TTable LuckRankTable(const std::vector<TPeriodLuck> &luck, TFormat format);
// Per period with draws counted, then all of them: the stake, the winnings
// expected and their band, those that happened.
TTable LuckMoneyTable(const std::vector<TPeriodLuck> &luck, TFormat format);
// What the band is worth, said under the tables.
std::string_view LuckNote();

// Per rank of `odds`: the grids' chances beside random grids', and with
// `payouts` the average payouts and winnings.
TTable OddsRankTable(const TPeriodOdds &odds, std::size_t gridCount, const TRankPayouts *payouts,
                     TFormat format);

} // namespace CarluneHistory
