// The prize ranks in force today: 13 ranks, from 5 numbers and 2 stars
// (rank 1) down to 2 numbers and no star (rank 13). GamePeriods.h holds
// those of every period.
#pragma once

#include "core/SoftwareUtils.h"

#include <cstdint>

namespace SoftwareUtils {

inline constexpr std::uint8_t PrizeRankCount = 13;

// The rank won with these shared numbers and stars, or 0 when they win nothing.
std::uint8_t PrizeRank(const TFound &shared);

// The distinct values of `draw` that `grid` also holds, main numbers and stars
// apart. Unlike CompareCombinations a value repeated in the draw counts once,
// so a draw such as 14 14 14 14 14 does not win a rank with one number.
TFound SharedValues(const TCombination &draw, const TCombination &grid);

} // namespace SoftwareUtils
