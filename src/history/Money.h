// Amounts in euros, held as integer cents so that sums are exact, and counts
// written as the amounts are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CarluneHistory {

// How figures are written: for people, or for scripts and spreadsheets.
enum class TFormat { Text, Csv };

// "195442,20", ",90", "5" or "2.50": euros with at most two decimals after a
// comma or a point; nothing for any other text, the empty one included.
std::optional<std::int64_t> CentsOfEuros(std::string_view text);

// Text: the French form, "9 680,10 €", "-72,00 €". Csv: "9680,10", "-72,00".
std::string AmountText(std::int64_t cents, TFormat format);
// The same, appended to `out`.
void AppendAmount(std::string &out, std::int64_t cents, TFormat format);
// The same, written at `at`: MostAmountBytes at the most; returns its end.
inline constexpr std::size_t MostAmountBytes = 40;
char *PutAmount(char *at, std::int64_t cents, TFormat format);

// A count in the French form, its digits grouped as AmountText groups the
// euros: "104 857 600".
std::string CountText(std::uint64_t count);
// The count and its noun, singular below two as French has it: "1 champ",
// "0 tirage", "12 champs".
std::string Counted(std::uint64_t count, std::string_view one, std::string_view many);

// Some figures went past what the sums hold exactly.
class EAmountTooLarge : public std::runtime_error {
  public:
    EAmountTooLarge();
};

// `sum` + `value`, or EAmountTooLarge. Inline: it is called for every draw.
inline void AddExactly(std::int64_t &sum, std::int64_t value)
{
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
    if (value > 0 ? sum > Most - value : sum < Least - value)
        throw EAmountTooLarge();
    sum += value;
}

} // namespace CarluneHistory
