/*
 * Remembers, for each day since the first draw, a key of that draw's sorted numbers and stars and
 * a hash of its payouts, so that Insert can tell a repeated line from a different draw on the same
 * date. Slots sit in pages allocated on first write, and lookups with make false never allocate.
 */
#include "history/SeenDraws.h"

#include "core/GamePeriods.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// The rules of the draws of `day`'s period.
TGameRules RulesOn(std::chrono::sys_days day) { return GameRulesIn(GamePeriodOn(day)); }

// The numbers, then the stars, each in increasing order, a byte each: never
// 0, every value being 1 or more.
std::uint64_t NumbersKey(const TCombination &draw, const TGameRules &rules)
{
    // Sorting makes the key ignore order. Numbers 12 20 45 38 02 with stars 05 02 become bytes 02
    // 12 20 38 45 02 05, packed high to low, so the last star ends up in the lowest byte.
    std::array<std::uint8_t, 7> values{};
    std::copy(draw.begin() + rules.FirstNumberPos, draw.begin() + rules.LastStarPos + 1,
              values.begin());
    std::sort(values.begin(), values.begin() + 5);
    std::sort(values.begin() + 5, values.end());
    std::uint64_t key = 0;
    for (std::uint8_t value : values)
        key = key << 8 | value;
    return key;
}

// FNV-1a over the known payouts; 0 when none is known.
std::uint64_t PayoutsKey(const THistoryDraw &draw)
{
    std::uint64_t key = 14695981039346656037u;
    for (const std::int64_t cents : draw.PayoutCents)
        key = (key ^ static_cast<std::uint64_t>(cents)) * 1099511628211u;
    // Setting the low bit keeps a known hash from being 0, which stands for no payouts.
    return HasPayouts(draw) ? key | 1 : 0;
}

} // namespace

TSeenDraws::TSlot *TSeenDraws::Slot(std::chrono::sys_days day, bool make)
{
    // This is the count of days since the first draw. A day 5000 days on falls in page 1, slot
    // 904.
    const auto index = static_cast<std::size_t>((day - FirstDrawDate()).count());
    const std::size_t page = index / PageDays;
    if (page >= FPages.size()) {
        if (!make)
            return nullptr;
        FPages.resize(page + 1);
    }
    if (!FPages[page]) {
        if (!make)
            return nullptr;
        FPages[page] = std::make_unique<TSlot[]>(PageDays);
    }
    return &FPages[page][index % PageDays];
}

TSeen TSeenDraws::Insert(const THistoryDraw &draw)
{
    TSlot &slot = *Slot(*draw.Day, true);
    const std::uint64_t numbers = NumbersKey(draw.Draw, RulesOn(*draw.Day)),
                        payouts = PayoutsKey(draw);
    // An empty slot has Numbers 0, a value NumbersKey never yields.
    if (slot.Numbers == 0) {
        slot = {numbers, payouts, 0};
        return TSeen::New;
    }
    if (slot.Numbers != numbers)
        return TSeen::OtherNumbers;
    // A line without payouts repeats any; the first payouts known are kept.
    if (payouts == 0 || payouts == slot.Payouts)
        return TSeen::Again;
    if (slot.Payouts != 0)
        return TSeen::OtherPayouts;
    // The slot had no payouts yet, so this line's payouts fill them in.
    slot.Payouts = payouts;
    return TSeen::WithPayouts;
}

std::uint32_t TSeenDraws::Mark(std::chrono::sys_days day) const
{
    // Slot with make false changes nothing, so casting away const only reuses the lookup.
    const TSlot *slot = const_cast<TSeenDraws *>(this)->Slot(day, false);
    return slot == nullptr ? 0 : slot->Mark;
}

void TSeenDraws::SetMark(std::chrono::sys_days day, std::uint32_t mark)
{
    Slot(day, true)->Mark = mark;
}

std::string TSeenDraws::DrawOn(std::chrono::sys_days day) const
{
    const TSlot *slot = const_cast<TSeenDraws *>(this)->Slot(day, false);
    if (slot == nullptr || slot->Numbers == 0)
        return {};
    const TGameRules rules = RulesOn(day);
    TCombination draw{};
    // Unpacks the key's bytes back into their positions, with the low byte going to the last star,
    // which gives numbers and stars in increasing order.
    for (unsigned i = rules.LastStarPos; i >= rules.FirstNumberPos; --i)
        draw[i] = static_cast<std::uint8_t>(slot->Numbers >> (8 * (rules.LastStarPos - i)));
    return Utf8FromWindows1252(TrimText(CombinationText(draw, rules)));
}

std::string TSeenDraws::Conflict(TSeen seen, const THistoryDraw &draw) const
{
    if (seen == TSeen::OtherPayouts)
        return "le tirage du " + draw.Date + " a déjà été lu avec d'autres rapports";
    // Any outcome other than OtherPayouts is worded as a different draw, naming the draw read
    // first on that date.
    return "un autre tirage a déjà été lu le " + draw.Date + " (" + DrawOn(*draw.Day) + ")";
}

} // namespace CarluneHistory
