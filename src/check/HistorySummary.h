// What a draw history won with the grids: the best rank of each draw, and per
// rank how many draws won it and how many grid-wins there were in all.
#pragma once

#include "PrizeRanks.h"

#include <array>
#include <cstdint>
#include <span>

namespace CarluneCheck {

using TRankCounts = std::array<unsigned, SoftwareUtils::PrizeRankCount>; // index: rank - 1

struct TDrawOutcome {
    std::uint8_t BestRank = 0; // 0: no prize
    TRankCounts WinsByRank{};
    // Star 12 came into the game after the grids were made for stars 1 to 11.
    bool StarTwelve = false;
};

TDrawOutcome CheckHistoryDraw(const SoftwareUtils::TCombination &draw,
                              std::span<const SoftwareUtils::TCombination> grids);

struct TTally {
    unsigned Draws = 0;
    unsigned NoPrize = 0;
    TRankCounts DrawsByRank{};
    TRankCounts WinsByRank{};

    void Add(const TDrawOutcome &outcome);
};

// Draws with star 12 are tallied apart.
struct THistorySummary {
    TTally Usual;
    TTally StarTwelve;

    void Add(const TDrawOutcome &outcome)
    {
        (outcome.StarTwelve ? StarTwelve : Usual).Add(outcome);
    }
};

} // namespace CarluneCheck
