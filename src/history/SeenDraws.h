// The dated draws of a history already read, to tell a draw read twice from
// a second, different draw on the same date.
#pragma once

#include "history/History.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace CarluneHistory {

enum class TSeen {
    New,          // the first draw read on its date
    Again,        // the same numbers, in any order, and payouts
    OtherNumbers, // another draw on a date already read
    OtherPayouts, // the same numbers with other payouts
};

// One slot a day from the first draw, in pages allocated when a date in them
// is first seen: memory follows the span of the dates, not the length of the
// files.
class TSeenDraws {
  public:
    // What `draw` is to the draws seen; it is kept when new. `draw.Day` is
    // set and not before the first draw.
    TSeen Insert(const THistoryDraw &draw);
    // The numbers first read on `day`, as "01-02-03-04-05 ¤01 ¤02", numbers
    // and stars in increasing order; empty when none.
    std::string DrawOn(std::chrono::sys_days day) const;

  private:
    static constexpr std::size_t PageDays = 4096;

    struct TSlot {
        std::uint64_t Numbers = 0; // 0: no draw that day
        std::uint64_t Payouts = 0; // 0: no payout known
    };

    TSlot *Slot(std::chrono::sys_days day, bool make);

    std::vector<std::unique_ptr<TSlot[]>> FPages;
};

} // namespace CarluneHistory
