// The promise of a set of grids: for every set of distinct main numbers a draw
// can hold, the most main numbers it shares with one grid.
#pragma once

#include "core/SoftwareUtils.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace SoftwareUtils {

// Bit n set: the main number n. Numbers outside LowestNumber to HighestNumber
// (at most 63) can be shared with no draw and are left out.
using TNumberMask = std::uint64_t;

TNumberMask MainNumberMask(const TCombination &combination);

// The most main numbers that `draw` shares with one of `grids`.
unsigned BestShared(TNumberMask draw, std::span<const TNumberMask> grids);

struct TGuaranteeTable {
    // SetsByBest[b]: how many sets share at best b numbers with a grid.
    std::vector<std::uint64_t> SetsByBest;

    std::uint64_t Sets() const;
    // The smallest best reached by some set; the promise every draw keeps.
    unsigned LeastBest() const;
};

// Walks every set of as many distinct main numbers as a draw holds, from
// LowestNumber to HighestNumber.
TGuaranteeTable ComputeGuarantee(std::span<const TCombination> grids);

} // namespace SoftwareUtils
