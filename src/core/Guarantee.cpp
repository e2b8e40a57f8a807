#include "core/Guarantee.h"

#include <algorithm>
#include <bit>

namespace SoftwareUtils {

namespace {

constexpr unsigned MaskBits = 64;

// The numbers from `first` to `last` (at most 63) as a mask.
TNumberMask RangeMask(unsigned first, unsigned last)
{
    if (first > last)
        return 0;
    return (~TNumberMask{0} >> (MaskBits - 1 - last)) & ~((TNumberMask{1} << first) - 1);
}

// Counts every `Size`-number subset of [first, Highest] by its best, built
// from its prefix one number at a time.
struct TSetWalk {
    unsigned Highest;
    unsigned Size;
    std::span<const TNumberMask> Grids;
    std::vector<std::uint64_t> &SetsByBest;

    void From(unsigned first, unsigned chosen, TNumberMask prefix) const
    {
        if (chosen + 1 == Size)
            return CountLastNumbers(first, prefix);
        const unsigned still = Size - chosen - 1;
        for (unsigned n = first; n + still <= Highest; ++n)
            From(n + 1, chosen + 1, prefix | TNumberMask{1} << n);
    }

    // The last number adds one to the grids holding it, so a set reaches the
    // prefix's best plus one exactly when that number lies in a grid that
    // reaches the prefix's best: one pass over the grids serves every last
    // number.
    void CountLastNumbers(unsigned first, TNumberMask prefix) const
    {
        unsigned best = 0;
        TNumberMask bestGrids = 0;
        for (TNumberMask grid : Grids) {
            const auto shared = static_cast<unsigned>(std::popcount(prefix & grid));
            if (shared > best) {
                best = shared;
                bestGrids = 0;
            }
            if (shared == best)
                bestGrids |= grid;
        }
        const TNumberMask lastNumbers = RangeMask(first, Highest);
        const auto raised = static_cast<unsigned>(std::popcount(bestGrids & lastNumbers));
        SetsByBest[best + 1] += raised;
        SetsByBest[best] += static_cast<unsigned>(std::popcount(lastNumbers)) - raised;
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
