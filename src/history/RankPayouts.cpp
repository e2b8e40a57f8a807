/*
 * Adds each scored draw's payouts to its period's totals and averages them per rank.
 */
#include "history/RankPayouts.h"

#include "history/Money.h"

namespace CarluneHistory {

using namespace SoftwareUtils;

std::optional<long double> TRankPayouts::AverageCents(std::size_t rank) const
{
    // Ranks count from 1; a rank never paid, or beyond the array, gives nothing.
    if (rank == 0 || rank > Paid.size() || Paid[rank - 1] == 0)
        return std::nullopt;
    return static_cast<long double>(SumCents[rank - 1]) / Paid[rank - 1];
}

TRankPayoutTotals::TRankPayoutTotals() : FByPeriod(GamePeriods().size()) {}

void TRankPayoutTotals::Record(const TScoredDraw &scored)
{
    // The period's place comes from its address inside GamePeriods(), so it must be an element of
    // that vector; at() throws otherwise.
    const std::size_t place = static_cast<std::size_t>(&scored.Period - GamePeriods().data());
    TRankPayouts &payouts = FByPeriod.at(place);
    ++payouts.Draws;
    for (std::size_t r = 0; r < scored.Period.Ranks.size(); ++r) {
        const std::int64_t cents = scored.Draw.PayoutCents[r];
        if (cents == UnknownPayout)
            continue;
        // A zero goes to NobodyWon only, so it never lowers the average.
        if (cents == 0) {
            ++payouts.NobodyWon[r];
            continue;
        }
        AddExactly(payouts.SumCents[r], cents);
        ++payouts.Paid[r];
    }
}

} // namespace CarluneHistory
