// What a set of grids is worth at one draw: counted over every draw a game
// can make, which ranks the grids win, the best one, how many grids win, and
// the same figures for as many distinct grids picked at random.
#pragma once

#include "core/GamePeriods.h"
#include "core/SoftwareUtils.h"

#include <cstdint>
#include <span>
#include <vector>

namespace SoftwareUtils {

// A game: draws of DrawnNumbers numbers among 1 to HighestNumber and
// DrawnStars stars among 1 to HighestStar, and the ranks they win, best
// first. At most 63 numbers and stars, 80 sets of stars and MostPrizeRanks
// ranks.
struct TOddsGame {
    std::uint8_t HighestNumber = 0;
    std::uint8_t DrawnNumbers = 0;
    std::uint8_t HighestStar = 0;
    std::uint8_t DrawnStars = 0;
    std::span<const TFound> Ranks;
};

// The game of `period`: the main numbers of `rules`, two stars among the
// period's.
TOddsGame OddsGameOf(const TGamePeriod &period, const TGameRules &rules);

// One grid as the values it holds: bit v set for the number or star v.
struct TOddsGrid {
    std::uint64_t Numbers = 0;
    std::uint64_t Stars = 0;

    friend bool operator==(const TOddsGrid &, const TOddsGrid &) = default;
};

// The values of `grid` at the positions `rules` gives its numbers and stars;
// a value above 63 is left out.
TOddsGrid OddsGridOf(const TCombination &grid, const TGameRules &rules);

// Counts over every draw of a game, each drawn as often as any other.
struct TOddsTable {
    std::uint64_t Draws = 0;
    // [r - 1]: the draws at which some grid wins rank r.
    std::vector<std::uint64_t> DrawsWithRank;
    // [r - 1]: the draws whose best rank won is r.
    std::vector<std::uint64_t> DrawsWithBest;
    // [w]: the draws at which w grids win a rank; [0], those that win nothing.
    std::vector<std::uint64_t> DrawsByWinners;
    // [r - 1]: the grids winning rank r, added up over every draw. Draws times
    // the chance of one grid, added over the grids: the same for any grids
    // that hold as many numbers and stars of the game.
    std::vector<std::uint64_t> WinsByRank;
    // [(r - 1) * ranks + s - 1]: the grids winning rank r times those winning
    // rank s, added up over every draw; the second moments that give how the
    // grids' winnings at a draw spread around their average.
    std::vector<std::uint64_t> WinProducts;

    std::uint64_t DrawsWithNothing() const { return DrawsByWinners.at(0); }
    std::uint64_t WinProduct(std::size_t rank, std::size_t other) const
    {
        return WinProducts.at((rank - 1) * WinsByRank.size() + other - 1);
    }
};

// The grids' winnings at one draw of the game, over every draw, when rank r
// pays payouts[r - 1]: their average and their variance. Each rank's wins
// alone: its payout 1, the others 0.
struct TDrawSpread {
    long double Mean = 0;
    long double Variance = 0;
};

TDrawSpread SpreadAtDraw(const TOddsTable &table, std::span<const long double> payouts);

// At most 64 grids. Throws std::invalid_argument on a game past the limits
// of TOddsGame.
TOddsTable CountOdds(const TOddsGame &game, std::span<const TOddsGrid> grids);

// The grids of a game a player may pick: as many as its draws, since a grid
// is a draw.
struct TRandomOdds {
    std::uint64_t Grids = 0;
    // [r - 1]: how many of them win rank r at any one draw.
    std::vector<std::uint64_t> GridsWithRank;

    // How many win some rank at any one draw.
    std::uint64_t GridsWinning() const;
    // How many win rank `rank` or a better one.
    std::uint64_t GridsWithRankOrBetter(std::size_t rank) const;
};

TRandomOdds CountRandomOdds(const TOddsGame &game);

// For `picked` distinct grids picked at random among `grids`, of which
// `marked` are marked: the chance that exactly `k` of those picked are marked,
// C(marked, k) C(grids - marked, picked - k) / C(grids, picked).
long double ChanceOfMarked(std::uint64_t grids, std::uint64_t marked, std::uint64_t picked,
                           std::uint64_t k);

// C(n, k), exactly; throws std::overflow_error past 64 bits.
std::uint64_t Binomial(std::uint64_t n, std::uint64_t k);

} // namespace SoftwareUtils
