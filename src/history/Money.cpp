#include "history/Money.h"

#include "core/SoftwareUtils.h"

#include <charconv>
#include <iterator>
#include <limits>

namespace CarluneHistory {

using SoftwareUtils::IsDigit;

namespace {

// 12 digits of euros: far above any payout. With at most 36 winning grids a
// draw and one draw a draw day up to today, no sum of them can overflow;
// the sums are checked all the same (AddExactly).
constexpr std::size_t MostEuroDigits = 12;

// The digits of `number` at `at`, by threes after a space when `grouped`, as
// French writes figures; returns their end.
char *PutDigits(char *at, std::uint64_t number, bool grouped)
{
    char digits[20];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    for (std::size_t i = 0; i < count; ++i) {
        if (grouped && i != 0 && (count - i) % 3 == 0)
            *at++ = ' ';
        *at++ = digits[i];
    }
    return at;
}

} // namespace

std::optional<std::int64_t> CentsOfEuros(std::string_view text)
{
    std::int64_t euros = 0;
    std::size_t at = 0, digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        // Refused at the first digit too many, before the sum could overflow.
        if (digits == MostEuroDigits)
            return std::nullopt;
        euros = euros * 10 + (text[at] - '0');
    }
    if (at == text.size())
        return digits == 0 ? std::nullopt : std::optional(euros * 100);
    if (text[at] != ',' && text[at] != '.')
        return std::nullopt;
    const std::string_view cents = text.substr(at + 1);
    if (cents.empty() || cents.size() > 2 || !IsDigit(cents[0]) ||
        (cents.size() == 2 && !IsDigit(cents[1])))
        return std::nullopt;
    return euros * 100 + (cents[0] - '0') * 10 + (cents.size() == 2 ? cents[1] - '0' : 0);
}

std::string AmountText(std::int64_t cents, TFormat format)
{
    std::string text;
    AppendAmount(text, cents, format);
    return text;
}

void AppendAmount(std::string &out, std::int64_t cents, TFormat format)
{
    char text[MostAmountBytes];
    out.append(text, PutAmount(text, cents, format));
}

char *PutAmount(char *at, std::int64_t cents, TFormat format)
{
    const bool negative = cents < 0;
    // Through unsigned, so that the least value keeps its magnitude.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    if (negative)
        *at++ = '-';
    at = PutDigits(at, magnitude / 100, format == TFormat::Text);
    const unsigned rest = static_cast<unsigned>(magnitude % 100);
    *at++ = ',';
    *at++ = static_cast<char>('0' + rest / 10);
    *at++ = static_cast<char>('0' + rest % 10);
    if (format == TFormat::Text)
        for (const char c : std::string_view(" €"))
            *at++ = c;
    return at;
}

std::string CountText(std::uint64_t count)
{
    char text[MostAmountBytes];
    return std::string(text, PutDigits(text, count, true));
}

std::string Counted(std::uint64_t count, std::string_view one, std::string_view many)
{
    return CountText(count) + ' ' + std::string(count < 2 ? one : many);
}

EAmountTooLarge::EAmountTooLarge()
    : std::runtime_error("montants trop grands pour être additionnés au centime près")
{
}

} // namespace CarluneHistory
