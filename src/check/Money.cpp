#include "Money.h"

#include <algorithm>

namespace CarluneCheck {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 12 digits of euros: far above any payout, and far from overflowing a sum
// of millions of them.
constexpr std::size_t MostEuroDigits = 12;

} // namespace

std::optional<std::int64_t> CentsOfEuros(std::string_view text)
{
    const std::size_t mark = text.find_first_of(",.");
    const std::string_view euros = text.substr(0, mark);
    const std::string_view cents = mark == std::string_view::npos ? "" : text.substr(mark + 1);
    const bool hasMark = mark != std::string_view::npos;
    if (euros.size() > MostEuroDigits || !std::all_of(euros.begin(), euros.end(), IsDigit) ||
        cents.size() > 2 || !std::all_of(cents.begin(), cents.end(), IsDigit) ||
        (hasMark && cents.empty()) || (euros.empty() && cents.empty()))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : euros)
        value = value * 10 + (c - '0');
    value *= 100;
    if (!cents.empty())
        value += (cents[0] - '0') * 10 + (cents.size() == 2 ? cents[1] - '0' : 0);
    return value;
}

std::string AmountText(std::int64_t cents, TFormat format)
{
    const bool negative = cents < 0;
    // Through unsigned, so that the least value keeps its magnitude.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents)
                                             : static_cast<std::uint64_t>(cents);
    const std::string euros = std::to_string(magnitude / 100);
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < euros.size(); ++i) {
        if (format == TFormat::Text && i != 0 && (euros.size() - i) % 3 == 0)
            text += ' ';
        text += euros[i];
    }
    const unsigned rest = static_cast<unsigned>(magnitude % 100);
    text += ',';
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    if (format == TFormat::Text)
        text += " €";
    return text;
}

} // namespace CarluneCheck
