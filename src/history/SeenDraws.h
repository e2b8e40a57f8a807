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
    Again,        // the same numbers, in any order, and payouts, or none
    WithPayouts,  // the same numbers, with the payouts the first copy lacked
    OtherNumbers, // another draw on a date already read
    OtherPayouts, // the same numbers with other payouts
};

// One slot a day from the first draw, in pages allocated when a date in them
// is first seen: memory follows the span of the dates, not the length of the
// files.
class TSeenDraws {
  public:
    // What `draw` is to the draws seen; it is kept when new, and its
    // payouts when it brings the first ones. `draw.Day` is set and not
    // before the first draw.
    TSeen Insert(const THistoryDraw &draw);
    // A number the caller keeps beside the draw of `day`, already inserted:
    // 0 until set.
    std::uint32_t Mark(std::chrono::sys_days day) const;
    void SetMark(std::chrono::sys_days day, std::uint32_t mark);
    // The numbers first read on `day`, as "01-02-03-04-05 ¤01 ¤02", numbers
    // and stars in increasing order; empty when none.
    std::string DrawOn(std::chrono::sys_days day) const;
    // Why `draw`, found OtherNumbers or OtherPayouts, is a bad line.
    std::string Conflict(TSeen seen, const THistoryDraw &draw) const;

  private:
    static constexpr std::size_t PageDays = 4096;

    struct TSlot {
        std::uint64_t Numbers = 0; // 0: no draw that day
        std::uint64_t Payouts = 0; // 0: no payout known
        std::uint32_t Mark = 0;
    };

    TSlot *Slot(std::chrono::sys_days day, bool make);

    std::vector<std::unique_ptr<TSlot[]>> FPages;
};

} // namespace CarluneHistory
