// Whether an archive fetched may take the place of the copy kept: it must be
// a ZIP that the history engine reads as an operator's archive, its CSV
// bounded once inflated, and it must hold every draw of the copy kept,
// unchanged. Standard library and the history engine only, no toolkit.
#pragma once

#include "core/GamePeriods.h"
#include "core/SoftwareUtils.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CarluneUpdate {

// The CSV of an archive, inflated, above which it is refused as a ZIP bomb:
// the largest real archive inflates to about 1 MiB (2026).
inline constexpr std::uint64_t MostInflatedBytes = 64ull * 1024 * 1024;

// A draw as the archive gives it.
struct TArchiveDraw {
    std::chrono::sys_days Day;
    std::string Date; // dd/mm/yyyy, as the archive writes it
    SoftwareUtils::TCombination Draw{};
    std::array<std::int64_t, SoftwareUtils::MostPrizeRanks> PayoutCents{};

    friend bool operator==(const TArchiveDraw &, const TArchiveDraw &) = default;
};

// The draws of an archive, by day, one a day.
struct TArchiveContent {
    std::vector<TArchiveDraw> Draws;
    std::optional<std::chrono::sys_days> LastDay() const
    {
        return Draws.empty() ? std::nullopt : std::optional(Draws.back().Day);
    }
};

struct TArchiveRefusal {
    std::string Reason; // in French, UTF-8
};

// Reads the ZIP at `path` (UTF-8) through the history engine, its draws'
// dates checked against `today`; refused when it is no ZIP, no operator's
// archive, or its CSV inflates beyond `mostInflated`.
std::variant<TArchiveContent, TArchiveRefusal>
ReadArchive(const std::string &path, std::chrono::sys_days today,
            std::uint64_t mostInflated = MostInflatedBytes);

// What a fresh archive brings over the copy kept: nothing, or why it is
// refused (a kept draw lost or changed, named by its date); `added` gets the
// draws it adds, by day.
std::optional<TArchiveRefusal> CompareWithKept(const TArchiveContent &kept,
                                               const TArchiveContent &fresh,
                                               std::vector<TArchiveDraw> &added);

} // namespace CarluneUpdate
