// SoftwareUtils: the game rules, the combination structure and the routines
// that parse, compare and print combinations. Toolkit-free: every text here is
// an 8-bit Windows-1252 string held in std::string (the star sign is 0xA4).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace SoftwareUtils {

// One combination: positions 1 to 20 hold the numbers of a text in order,
// 0 after the last; position 0 is never used and stays 0.
inline constexpr std::size_t CombinationPositions = 21;
inline constexpr std::size_t MaxStoredNumbers = CombinationPositions - 1;
using TCombination = std::array<std::uint8_t, CombinationPositions>;

// The star sign, a single Windows-1252 byte.
inline constexpr char StarSign = '\xA4';

struct TGameRules {
    std::uint8_t FirstNumberPos = 0;
    std::uint8_t LastNumberPos = 0;
    std::uint8_t FirstStarPos = 0;
    std::uint8_t LastStarPos = 0;
    std::uint8_t MinNumbersFound = 0;
    std::uint8_t MinStarsFound = 0;
    std::uint8_t LowestNumber = 0;
    std::uint8_t HighestNumber = 0;
    std::uint8_t LowestStar = 0;
    std::uint8_t HighestStar = 0;
    std::uint8_t NumbersTotal = 0;

    friend bool operator==(const TGameRules &, const TGameRules &) = default;
};

// EuroMillions: five main numbers from 1 to 50 at positions 1 to 5, two stars
// from 1 to 11 at positions 6 and 7; a grid is listed from two shared numbers.
inline constexpr TGameRules EuroMillionsRules{1, 5, 6, 7, 2, 0, 1, 50, 1, 11, 7};

// Module state: all 0 until a program sets it once, at its start: the window
// when it is created (EuroMillionsRules, the grids' stars 1 to 11), and
// carlune-check when a checking command starts (the same, with today's
// highest star). The history engine never reads it: it is given the rules.
extern TGameRules GameRules;

// The grids read from the combination file, in file order.
extern std::vector<TCombination> Combinations;

// Raised when a run of digits stands for a value above 2,147,483,647. The
// message is Windows-1252 and names the digits as written.
class EConvertError : public std::runtime_error {
  public:
    explicit EConvertError(const std::string &digits);
    const std::string &Digits() const noexcept { return FDigits; }

  private:
    std::string FDigits;
};

// Bit k (1 to 20) set: the k-th number of the text was 256 or more, so its
// position holds only the low 8 bits of it.
using TPositionMask = std::uint32_t;

// Fills all 21 positions of `combination` with the numbers of `text` (every
// maximal run of ASCII digits is one number, stored modulo 256; numbers past
// the 20th are counted but not stored). Returns the count of numbers,
// saturated at 255. Throws EConvertError on a value above 2,147,483,647,
// after storing the numbers before it. Linear in the length of the text.
std::uint8_t ParseCombination(std::string_view text, TCombination &combination,
                              TPositionMask *wideNumbers = nullptr);

struct TFound {
    std::uint8_t NumbersFound = 0;
    std::uint8_t StarsFound = 0;

    friend bool operator==(const TFound &, const TFound &) = default;
};

// Counts the equal pairs of main-number positions and of star positions.
TFound CompareCombinations(const TCombination &winning, const TCombination &grid);

// "0" in front of a number below 10.
std::string TwoDigitText(std::uint8_t number);

// The display text of a grid: "01-03-25-38-47 \xA401 \xA402 " and four spaces.
std::string CombinationText(const TCombination &combination);
// The same, with the numbers and stars where `rules` place them.
std::string CombinationText(const TCombination &combination, const TGameRules &rules);

// Replaces `text` with the numbers and stars that `grid` shares with
// `winning`, in the order of `winning`; leaves it as it is when position 1
// of `winning` holds 0.
void MatchedNumbersText(const TCombination &winning, const TCombination &grid, std::string &text);

// Removes at both ends every character whose code is 32 or below.
std::string_view TrimText(std::string_view text);

// An ASCII digit, 0 to 9.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a star of `draw` is 12, a star that came into the game after the
// grids were made for stars 1 to 11.
bool HasStarTwelve(const TCombination &draw);
// The same, with the stars where `rules` place them.
bool HasStarTwelve(const TCombination &draw, const TGameRules &rules);

// The ASCII digits of `text`, in order.
std::string DigitsOf(std::string_view text);

// True when a trimmed line holds a combination: more digits than ASCII
// letters and none of the marker words of headings, comments and mail headers.
bool IsCombinationLine(std::string_view line);

// Empties `list` and appends one entry for each combination line, parsed from
// what follows the line's first ":". An EConvertError leaves the entries read
// so far, the failing one last, and passes on.
void ReadCombinationLines(std::span<const std::string> lines, std::vector<TCombination> &list);

// Splits a text at CR LF, LF or CR; a final line break opens no empty line.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace SoftwareUtils
