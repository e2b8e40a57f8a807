#include "Guarantee.h"

#include <algorithm>
#include <bit>

namespace SoftwareUtils {

namespace {

constexpr unsigned MaskBits = 64;

// Counts every `Size`-number subset of [first, Highest] by its best, building
// each set from its prefix so that one set costs one OR and the popcounts.
struct TSetWalk {
    unsigned Highest;
    unsigned Size;
    std::span<const TNumberMask> Grids;
    std::vector<std::uint64_t> &SetsByBest;

    void From(unsigned first, unsigned chosen, TNumberMask prefix) const
    {
        if (chosen == Size) {
            ++SetsByBest[BestShared(prefix, Grids)];
            return;
        }
        const unsigned still = Size - chosen - 1;
        for (unsigned n = first; n + still <= Highest; ++n)
            From(n + 1, chosen + 1, prefix | TNumberMask{1} << n);
    }
};

} // namespace

TNumberMask MainNumberMask(const TCombination &combination)
{
    const TGameRules &rules = GameRules;
    TNumberMask mask = 0;
    for (unsigned i = rules.FirstNumberPos; i <= rules.LastNumberPos; ++i) {
        const unsigned n = combination[i];
        if (n >= rules.LowestNumber && n <= rules.HighestNumber && n < MaskBits)
            mask |= TNumberMask{1} << n;
    }
    return mask;
}

unsigned BestShared(TNumberMask draw, std::span<const TNumberMask> grids)
{
    unsigned best = 0;
    for (TNumberMask grid : grids)
        best = std::max(best, static_cast<unsigned>(std::popcount(draw & grid)));
    return best;
}

std::uint64_t TGuaranteeTable::Sets() const
{
    std::uint64_t sets = 0;
    for (std::uint64_t count : SetsByBest)
        sets += count;
    return sets;
}

unsigned TGuaranteeTable::LeastBest() const
{
    const auto first = std::find_if(SetsByBest.begin(), SetsByBest.end(),
                                    [](std::uint64_t count) { return count != 0; });
    return static_cast<unsigned>(first - SetsByBest.begin());
}

TGuaranteeTable ComputeGuarantee(std::span<const TCombination> grids)
{
    const TGameRules &rules = GameRules;
    const unsigned size = rules.LastNumberPos + 1u - rules.FirstNumberPos;
    const unsigned highest = std::min<unsigned>(rules.HighestNumber, MaskBits - 1);

    std::vector<TNumberMask> masks(grids.size());
    std::transform(grids.begin(), grids.end(), masks.begin(), MainNumberMask);

    TGuaranteeTable table;
    table.SetsByBest.assign(size + 1, 0);
    TSetWalk{highest, size, masks, table.SetsByBest}.From(rules.LowestNumber, 0, 0);
    return table;
}

} // namespace SoftwareUtils
