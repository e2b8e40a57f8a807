// What an archive paid each rank, period by period: the average payout that
// turns the odds of a rank into what the grids win on average at a draw.
#pragma once

#include "history/HistorySummary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace CarluneHistory {

struct TRankPayouts {
    unsigned Draws = 0; // the draws of the period read
    // [r - 1]: the payouts the archive gave rank r of the period, in cents,
    // added up, and at how many draws. A payout of 0 (nobody won the rank)
    // is left out and counted apart: a winning grid would have been paid.
    std::array<std::int64_t, SoftwareUtils::MostPrizeRanks> SumCents{};
    std::array<unsigned, SoftwareUtils::MostPrizeRanks> Paid{};
    std::array<unsigned, SoftwareUtils::MostPrizeRanks> NobodyWon{};

    // The average payout of rank `rank`, in cents; nothing when no draw paid it.
    std::optional<long double> AverageCents(std::size_t rank) const;
};

// Takes each draw kept by the engine and adds its payouts to its period's.
class TRankPayoutTotals final : public TRecordSink {
  public:
    TRankPayoutTotals();
    void Record(const TScoredDraw &scored) override;

    // [the period's place in GamePeriods()].
    const std::vector<TRankPayouts> &ByPeriod() const { return FByPeriod; }

  private:
    std::vector<TRankPayouts> FByPeriod;
};

} // namespace CarluneHistory
