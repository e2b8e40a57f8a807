// What a draw history won with the grids: each draw scored once, per rank
// how many draws won it and how many winning grids there were, and the
// money: what the grids cost and what they won, per year and per month.
#pragma once

#include "core/GamePeriods.h"
#include "history/GridScorer.h"
#include "history/History.h"
#include "history/Money.h"
#include "history/PlayedDraws.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace CarluneHistory {

struct TTally {
    unsigned Draws = 0;
    unsigned NoPrize = 0;
    TRankCounts DrawsByRank{}; // today's ranks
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

// What the 36 grids won on one draw, in cents: nothing known when a rank
// they won has no payout in the file.
std::optional<std::int64_t> DrawWinnings(const TDrawOutcome &outcome, const THistoryDraw &draw);

// One draw scored once: the record every report takes, the rows, the
// tallies, the money, the grids' totals and the chart.
struct TScoredDraw {
    const THistoryDraw &Draw;
    const SoftwareUtils::TGamePeriod &Period; // of its date, today's when undated
    TDrawOutcome Outcome;
    // What the grids won, or would have won on a draw not played; nothing:
    // a rank won has no payout.
    std::optional<std::int64_t> Winnings;
    std::int64_t Stake = 0; // the 36 grids, in cents; nothing on a draw not played
    // A draw handed over after others read later: how many records came
    // before it was read. Nothing for a draw handed over as it is read.
    std::optional<std::size_t> LateAfter;
    // Whether the player played it (MarkPlayed): the figures count the draws
    // played only; the rows show the others too, marked.
    bool Played = true;
};

// Marks `scored` played or not by `played`: a draw not played stakes
// nothing. An undated draw is played only when every draw is, since no day
// tells whether it was.
void MarkPlayed(TScoredDraw &scored, const TPlayedDraws &played);

// Where the engine hands each draw it keeps, once.
class TRecordSink {
  public:
    virtual void Record(const TScoredDraw &scored) = 0;
    // A dated draw the engine dropped for the record of its date: read
    // again, or held without payouts and replaced by a copy with them. By
    // default nothing; a reader that tells which file holds which draws
    // needs it.
    virtual void Copy(const THistoryDraw & /*draw*/) {}

  protected:
    ~TRecordSink() = default;
};

// `draw` scored with `scorer` by the rules of its date, the grids costing
// `gridPriceCents` each, or the price on its date when none is given.
TScoredDraw ScoreDraw(const TGridScorer &scorer, const THistoryDraw &draw,
                      const std::optional<std::int64_t> &gridPriceCents);

struct TMoney {
    unsigned Draws = 0;
    std::int64_t Stake = 0;
    std::int64_t Winnings = 0;
    unsigned UnknownWinnings = 0; // winning draws without a payout

    std::int64_t Net() const { return Winnings - Stake; }
    // Throws EAmountTooLarge rather than lose a cent.
    void Add(std::int64_t stake, const std::optional<std::int64_t> &winnings)
    {
        AddExactly(Stake, stake);
        if (winnings)
            AddExactly(Winnings, *winnings);
        else
            ++UnknownWinnings;
        ++Draws;
    }
};

struct THistoryMoney {
    THistoryMoney() = default;
    // It points into its own maps.
    THistoryMoney(const THistoryMoney &) = delete;
    THistoryMoney &operator=(const THistoryMoney &) = delete;

    TMoney Total;
    std::map<int, TMoney> ByYear;  // UndatedYear for draws without a date
    std::map<int, TMoney> ByMonth; // year * 12 + month - 1; dated draws only
    // Per today's rank: what the payouts known add up to, and how many wins
    // had none.
    std::array<std::int64_t, SoftwareUtils::PrizeRankCount> WinningsByTodaysRank{};
    TRankCounts UnknownByTodaysRank{};
    unsigned DrawsWithPayouts = 0; // draws for which the file gave any payout

    // Draws were read, and not one payout with them: a plain list, or an
    // archive cut to its draws.
    bool NoPayouts() const { return Total.Draws != 0 && DrawsWithPayouts == 0; }

    static constexpr int UndatedYear = 0;

    // Throws EAmountTooLarge rather than lose a cent.
    void Add(const TScoredDraw &scored);

  private:
    std::pair<int, TMoney *> FLastYear{0, nullptr}, FLastMonth{0, nullptr};
    TTodaysRanksCache FTodaysRanks;
};

} // namespace CarluneHistory
