// The EuroMillions game as it stood on each draw date since the first draw:
// the stars in play, the prize ranks and their order, and the price of a
// grid in France. Each fact's source is noted beside it in GamePeriods.cpp.
#pragma once

#include "core/SoftwareUtils.h"

#include <chrono>
#include <cstdint>
#include <span>

namespace SoftwareUtils {

inline constexpr std::uint8_t MostPrizeRanks = 13;

struct TGamePeriod {
    std::chrono::sys_days From; // the first draw under these rules
    std::uint8_t HighestStar;
    // Ranks[r - 1]: the numbers and stars found that win rank r.
    std::span<const TFound> Ranks;
};

// Every period, oldest first.
std::span<const TGamePeriod> GamePeriods();

// The first EuroMillions draw.
std::chrono::sys_days FirstDrawDate();

// The period of a draw on `date`; the one in force today for a date before
// the first draw (the readers refuse such dates).
const TGamePeriod &GamePeriodOn(std::chrono::sys_days date);
const TGamePeriod &CurrentGamePeriod();

// The rank won in `period` with these shares, or 0 when they win nothing.
std::uint8_t PrizeRankIn(const TGamePeriod &period, const TFound &shared);

// The price of one grid in France on `date`, in euro cents.
std::int64_t GridPriceCents(std::chrono::sys_days date);

} // namespace SoftwareUtils
