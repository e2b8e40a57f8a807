// The EuroMillions game as it stood on each draw date since the first draw:
// the stars in play, the prize ranks and their order, and the price of a
// grid in France. Each fact's source is noted beside it in GamePeriods.cpp.
#pragma once

#include "core/SoftwareUtils.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace SoftwareUtils {

inline constexpr std::uint8_t MostPrizeRanks = 13;

struct TGamePeriod {
    std::chrono::sys_days From; // the first draw under these rules
    std::uint8_t HighestStar;
    // Ranks[r - 1]: the numbers and stars found that win rank r.
    std::span<const TFound> Ranks;
    // The weekdays with a draw: bit d for std::chrono::weekday d (0 Sunday).
    std::uint8_t DrawDays;
};

// Every period, oldest first.
std::span<const TGamePeriod> GamePeriods();

// The first EuroMillions draw.
std::chrono::sys_days FirstDrawDate();

// The period of a draw on `date`; the one in force today for a date before
// the first draw (the readers refuse such dates).
const TGamePeriod &GamePeriodOn(std::chrono::sys_days date);
const TGamePeriod &CurrentGamePeriod();

// The rules a draw of `period` is read and scored with: EuroMillionsRules,
// five numbers and two stars at the same places in every period, with the
// period's highest star.
TGameRules GameRulesIn(const TGamePeriod &period);

// Whether a draw takes place on `date` under the rules of its period.
bool IsDrawDay(std::chrono::sys_days date);

// dd/mm/yyyy, as the operator's archives write dates.
std::string DateText(std::chrono::sys_days date);
// The date DateText writes, read back: two digits, two digits, four digits,
// separated by "/"; nothing for any other text or a day the calendar lacks.
std::optional<std::chrono::sys_days> DateOfText(std::string_view text);

// "lundi" to "dimanche".
const char *WeekdayName(std::chrono::weekday day);

// The days of the draws of `period`, in French: "le vendredi",
// "le mardi et le vendredi".
std::string DrawDaysText(const TGamePeriod &period);

// The rank won in `period` with these shares, or 0 when they win nothing.
std::uint8_t PrizeRankIn(const TGamePeriod &period, const TFound &shared);

// The price of one grid in France on `date`, in euro cents.
std::int64_t GridPriceCents(std::chrono::sys_days date);

} // namespace SoftwareUtils
