// What the draws counted won against what the 36 grids were to win at them:
// per period, each rank's winning grids and the winnings beside their
// expectation, counted over every draw of the period's game, and the band
// that chance alone keeps them in most of the time.
#pragma once

#include "core/Odds.h"
#include "history/HistorySummary.h"
#include "history/RankPayouts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace CarluneHistory {

// What the draws counted of one period won, as the grids scored them.
struct TCountedPeriod {
    unsigned Draws = 0;
    std::int64_t Stake = 0; // cents
    // [r - 1]: the grids that won rank r of the period, added up.
    std::array<std::uint64_t, SoftwareUtils::MostPrizeRanks> Wins{};
    std::int64_t Winnings = 0;    // cents, of the draws whose winnings are known
    unsigned UnknownWinnings = 0; // winning draws without a payout
};

// Takes each record counted, the draws played, and adds it to its period's.
class TCountedDraws final : public TRecordSink {
  public:
    TCountedDraws();
    void Record(const TScoredDraw &scored) override;

    // [the period's place in GamePeriods()].
    const std::vector<TCountedPeriod> &ByPeriod() const { return FByPeriod; }

  private:
    std::vector<TCountedPeriod> FByPeriod;
};

// A figure over N draws beside what was to be expected: its expectation N μ
// and its spread √N σ, μ and σ those of one draw.
struct TExpected {
    long double Mean = 0;
    long double Spread = 0;

    // The band of two spreads each side, never below nothing.
    long double Low() const;
    long double High() const;
    // How many spreads `happened` stands from the expectation; nothing
    // without a spread (a figure chance does not move).
    std::optional<long double> Deviation(long double happened) const;

    TExpected &operator+=(const TExpected &other);
};

struct TRankLuck {
    TExpected Wins;
    std::uint64_t Happened = 0;
};

struct TPeriodLuck {
    std::size_t Place = 0; // in GamePeriods()
    unsigned Draws = 0;
    std::int64_t Stake = 0;
    std::vector<TRankLuck> Ranks; // [r - 1]
    // Nothing when a rank the grids can win has no payout read.
    std::optional<TExpected> Winnings;
    // Nothing when a winning draw had no payout.
    std::optional<std::int64_t> Happened;
    unsigned UnknownWinnings = 0;
};

// `counted` against `odds`, the period's table for the grids, the winnings
// from the average payouts `payouts` of the period read.
TPeriodLuck PeriodLuck(std::size_t place, const SoftwareUtils::TOddsTable &odds,
                       const TRankPayouts &payouts, const TCountedPeriod &counted);

// The periods added up: their expectations and variances, each period's
// draws independent of the others'.
struct TLuckTotal {
    unsigned Draws = 0;
    std::int64_t Stake = 0;
    std::optional<TExpected> Winnings;
    std::optional<std::int64_t> Happened;
};

TLuckTotal TotalLuck(const std::vector<TPeriodLuck> &periods);

} // namespace CarluneHistory
