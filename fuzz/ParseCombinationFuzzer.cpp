// ParseCombination over any bytes: the numbers stored, the count, the mask of
// wide numbers and the conversion error all follow from the text's digit runs,
// and the display text of what was parsed reads back to the same numbers.
#include "FuzzSupport.h"
#include "core/SoftwareUtils.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

using namespace SoftwareUtils;
using FuzzSupport::Require;

namespace {

constexpr std::string_view LargestNumber = "2147483647";
constexpr std::string_view LargestByte = "255";
constexpr std::uint8_t Noise = 0xA5;

// True when the digit run stands for a value above `limit`; compared as text,
// so a run of any length is judged.
bool IsAbove(std::string_view run, std::string_view limit)
{
    const std::size_t first = run.find_first_not_of('0');
    const std::string_view value = first == std::string_view::npos ? "" : run.substr(first);
    if (value.size() != limit.size())
        return value.size() > limit.size();
    return value > limit;
}

std::uint8_t LowByte(std::string_view run)
{
    unsigned low = 0;
    for (char digit : run)
        low = (low * 10 + static_cast<unsigned>(digit - '0')) % 256;
    return static_cast<std::uint8_t>(low);
}

// Bytes right after the combination: a write past position 20 lands here,
// where the address sanitizer cannot see it.
struct GuardedCombination {
    TCombination combination;
    std::array<std::uint8_t, 16> guard;
};
static_assert(offsetof(GuardedCombination, guard) == sizeof(TCombination));

struct Outcome {
    GuardedCombination parsed;
    TPositionMask wide = 0;
    std::uint8_t count = 0;
    std::optional<std::string> errorDigits;
};

Outcome Parse(std::string_view text)
{
    Outcome outcome;
    outcome.parsed.combination.fill(Noise);
    outcome.parsed.guard.fill(Noise);
    outcome.wide = ~TPositionMask{0};
    try {
        outcome.count = ParseCombination(text, outcome.parsed.combination, &outcome.wide);
    } catch (const EConvertError &error) {
        outcome.errorDigits = error.Digits();
    }
    return outcome;
}

// `runs` are the runs parsed before any failing one.
void CheckStoredNumbers(std::span<const std::string_view> runs, const Outcome &outcome)
{
    const TCombination &combination = outcome.parsed.combination;
    Require(combination[0] == 0, "position 0 holds 0");
    const std::size_t stored = std::min(runs.size(), MaxStoredNumbers);
    for (std::size_t k = 1; k < CombinationPositions; ++k) {
        const bool holdsRun = k <= stored;
        Require(combination[k] == (holdsRun ? LowByte(runs[k - 1]) : 0),
                "positions 1 to 20 hold the low bytes of the numbers in order, 0 past them");
        const bool flagged = (outcome.wide >> k) & 1u;
        Require(flagged == (holdsRun && IsAbove(runs[k - 1], LargestByte)),
                "the wide-number mask flags exactly the stored numbers above 255");
    }
    constexpr TPositionMask PositionBits = ((TPositionMask{1} << CombinationPositions) - 1) & ~1u;
    Require((outcome.wide & ~PositionBits) == 0, "the mask flags no position outside 1 to 20");
    Require(std::all_of(outcome.parsed.guard.begin(), outcome.parsed.guard.end(),
                        [](std::uint8_t byte) { return byte == Noise; }),
            "nothing is written past position 20");
}

void CheckDisplayTextReadsBack(const TCombination &combination)
{
    std::vector<std::uint8_t> shown;
    for (std::size_t k = GameRules.FirstNumberPos; k <= GameRules.LastStarPos; ++k)
        if (combination[k] != 0)
            shown.push_back(combination[k]);

    TCombination readBack;
    const std::uint8_t count = ParseCombination(CombinationText(combination), readBack);
    Require(count == shown.size() && std::equal(shown.begin(), shown.end(), readBack.begin() + 1),
            "the display text reads back to the non-zero numbers and stars in order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = FuzzSupport::AsText(data, size);
    const std::vector<std::string_view> runs = FuzzSupport::DigitRuns(text);
    const auto tooLarge = std::find_if(
        runs.begin(), runs.end(), [](std::string_view run) { return IsAbove(run, LargestNumber); });
    const Outcome outcome = Parse(text);

    if (tooLarge == runs.end()) {
        Require(!outcome.errorDigits, "only a value above 2,147,483,647 fails");
        Require(outcome.count == std::min<std::size_t>(runs.size(), 255),
                "the count is the number of digit runs, saturated at 255");
    } else {
        Require(outcome.errorDigits == *tooLarge,
                "the error names the first digit run above 2,147,483,647, as written");
    }
    CheckStoredNumbers({runs.begin(), tooLarge}, outcome);
    if (!outcome.errorDigits)
        CheckDisplayTextReadsBack(outcome.parsed.combination);
    return 0;
}
