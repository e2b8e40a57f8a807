#include "history/SeenDraws.h"

#include "core/GamePeriods.h"
#include "history/Utf8.h"

#include <algorithm>
#include <array>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// The numbers, then the stars, each in increasing order, a byte each: never
// 0, every value being 1 or more.
std::uint64_t NumbersKey(const TCombination &draw)
{
    std::array<std::uint8_t, 7> values{};
    std::copy(draw.begin() + GameRules.FirstNumberPos, draw.begin() + GameRules.LastStarPos + 1,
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
    bool known = false;
    for (const std::int64_t cents : draw.PayoutCents) {
        known = known || cents != UnknownPayout;
        key = (key ^ static_cast<std::uint64_t>(cents)) * 1099511628211u;
    }
    return known ? key | 1 : 0;
}

} // namespace

TSeenDraws::TSlot *TSeenDraws::Slot(std::chrono::sys_days day, bool make)
{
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
    const std::uint64_t numbers = NumbersKey(draw.Draw), payouts = PayoutsKey(draw);
    if (slot.Numbers == 0) {
        slot = {numbers, payouts};
        return TSeen::New;
    }
    if (slot.Numbers != numbers)
        return TSeen::OtherNumbers;
    // A line without payouts repeats any; the first payouts known are kept.
    if (slot.Payouts == 0)
        slot.Payouts = payouts;
    else if (payouts != 0 && payouts != slot.Payouts)
        return TSeen::OtherPayouts;
    return TSeen::Again;
}

std::string TSeenDraws::DrawOn(std::chrono::sys_days day) const
{
    const TSlot *slot = const_cast<TSeenDraws *>(this)->Slot(day, false);
    if (slot == nullptr || slot->Numbers == 0)
        return {};
    TCombination draw{};
    for (unsigned i = GameRules.LastStarPos; i >= GameRules.FirstNumberPos; --i)
        draw[i] = static_cast<std::uint8_t>(slot->Numbers >> (8 * (GameRules.LastStarPos - i)));
    return Utf8FromWindows1252(TrimText(CombinationText(draw)));
}

} // namespace CarluneHistory
