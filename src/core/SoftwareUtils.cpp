/*
 * Holds the program-wide GameRules and Combinations and converts combinations between text and
 * TCombination. Raw text goes through SplitLines, then ReadCombinationLines, which keeps the lines
 * IsCombinationLine accepts and parses each one with ParseCombination. CombinationText and
 * MatchedNumbersText go the other way: two-digit numbers joined by "-", then stars marked with
 * StarSign. The overloads without a rules argument read GameRules, so a change to it reaches them
 * at once.
 */
#include "core/SoftwareUtils.h"

#include <algorithm>
#include <limits>

namespace SoftwareUtils {

TGameRules GameRules;
std::vector<TCombination> Combinations;

namespace {

// Values above 2147483647 are refused with EConvertError instead of being stored.
constexpr std::uint64_t LargestNumber = std::numeric_limits<std::int32_t>::max();

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every byte from 0 to 32 is blank, so control characters trim like spaces; the unsigned cast
// keeps bytes above 127.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

bool Contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// Calls `visit(i, j)` for every pair of positions i of one combination and
// j of the other over the range first..last; an inverted range is empty.
template <typename Visit> void ForEachPair(std::uint8_t first, std::uint8_t last, Visit visit)
{
    for (unsigned i = first; i <= last; ++i)
        for (unsigned j = first; j <= last; ++j)
            visit(i, j);
}

// Replaces the "-" written after the last main number by the closing space.
void CloseNumberBlock(std::string &text)
{
    // A "-" only ever comes after a number, so it is the last character here: "05-12-" becomes
    // "05-12 ". With no number written, the text is left as it is.
    if (text.find('-') != std::string::npos) {
        text.pop_back();
        text += ' ';
    }
}

void AppendStar(std::string &text, std::uint8_t star)
{
    text += StarSign;
    text += TwoDigitText(star);
    text += ' ';
}

} // namespace

EConvertError::EConvertError(const std::string &digits)
    : std::runtime_error("'" + digits + "' n'est pas une valeur enti\xE8re correcte"),
      FDigits(digits)
{
}

std::uint8_t ParseCombination(std::string_view text, TCombination &combination,
                              TPositionMask *wideNumbers)
{
    // Positions the text never reaches read 0, and wideNumbers starts empty.
    combination.fill(0);
    if (wideNumbers)
        *wideNumbers = 0;

    unsigned count = 0;
    std::size_t i = 0;
    // Any non-digit separates numbers, so "5,12 - 30" gives 5, 12 and 30, and "-3" reads as 3.
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::uint64_t value = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Once past the largest number the value no longer matters, only
            // the digits of the message; stop accumulating before it can wrap.
            if (value <= LargestNumber)
                value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        if (value > LargestNumber)
            throw EConvertError(std::string(text.substr(start, i - start)));

        // Numbers fill positions from 1 and position 0 stays 0. Only the low byte is stored: 300
        // is stored as 44, and its position is set in wideNumbers.
        if (count < MaxStoredNumbers) {
            combination[count + 1] = static_cast<std::uint8_t>(value & 0xFF);
            if (wideNumbers && value > 0xFF)
                *wideNumbers |= TPositionMask{1} << (count + 1);
        }
        // Numbers past MaxStoredNumbers are still counted, up to 255, so the result can exceed
        // what was stored.
        if (count < std::numeric_limits<std::uint8_t>::max())
            ++count;
    }
    return static_cast<std::uint8_t>(count);
}

TFound CompareCombinations(const TCombination &winning, const TCombination &grid)
{
    TFound found;
    // Every pair of positions is compared, so a value appearing at two positions adds once per
    // matching pair, and so does 0 at a position that is empty in both.
    ForEachPair(GameRules.FirstNumberPos, GameRules.LastNumberPos, [&](unsigned i, unsigned j) {
        if (winning[i] == grid[j])
            ++found.NumbersFound;
    });
    ForEachPair(GameRules.FirstStarPos, GameRules.LastStarPos, [&](unsigned i, unsigned j) {
        if (winning[i] == grid[j])
            ++found.StarsFound;
    });
    return found;
}

std::string TwoDigitText(std::uint8_t number)
{
    std::string text = std::to_string(number);
    if (number < 10)
        text.insert(text.begin(), '0');
    return text;
}

std::string CombinationText(const TCombination &combination)
{
    return CombinationText(combination, GameRules);
}

std::string CombinationText(const TCombination &combination, const TGameRules &rules)
{
    std::string text;
    // Empty (zero) positions are skipped, and the text always ends with four spaces.
    for (unsigned i = rules.FirstNumberPos; i <= rules.LastNumberPos; ++i) {
        if (combination[i] != 0) {
            text += TwoDigitText(combination[i]);
            text += '-';
        }
    }
    CloseNumberBlock(text);
    for (unsigned i = rules.FirstStarPos; i <= rules.LastStarPos; ++i) {
        if (combination[i] != 0)
            AppendStar(text, combination[i]);
    }
    text += "    ";
    return text;
}

void MatchedNumbersText(const TCombination &winning, const TCombination &grid, std::string &text)
{
    // When position 1 of the winning combination is empty, `text` keeps its old content; otherwise
    // it is replaced.
    if (winning[1] == 0)
        return;

    std::string shared;
    ForEachPair(GameRules.FirstNumberPos, GameRules.LastNumberPos, [&](unsigned i, unsigned j) {
        if (winning[i] == grid[j]) {
            shared += TwoDigitText(winning[i]);
            shared += '-';
        }
    });
    CloseNumberBlock(shared);
    ForEachPair(GameRules.FirstStarPos, GameRules.LastStarPos, [&](unsigned i, unsigned j) {
        if (winning[i] == grid[j])
            AppendStar(shared, winning[i]);
    });
    text = std::move(shared);
}

std::string_view TrimText(std::string_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
    // A line made only of blanks gives an empty view.
    if (first >= last)
        return {};
    return text.substr(static_cast<std::size_t>(first - text.begin()),
                       static_cast<std::size_t>(last - first));
}

std::string DigitsOf(std::string_view text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
    return digits;
}

bool IsCombinationLine(std::string_view line)
{
    // Counted in size_t, so a line of any length is judged by its true counts.
    const auto digits = static_cast<std::size_t>(std::count_if(line.begin(), line.end(), IsDigit));
    const auto letters =
        static_cast<std::size_t>(std::count_if(line.begin(), line.end(), IsAsciiLetter));
    // "Pick: 6" has four letters and one digit, so it is refused here.
    if (digits == 0 || letters >= digits)
        return false;

    // Words are matched case-sensitively anywhere in the line, so a "#" anywhere refuses it.
    static constexpr std::string_view CommentsAndHeaders[] = {
        "#",   "//",       "Einfache", "Simple",  "und",  "WeEf",
        "Von", "Gesendet", "An:",      "Betreff", "autor"};
    static constexpr std::string_view Headings[] = {
        "grilles",    "Odrevan",       "Created", "Numbers:", "Pick:", "Guarantee:",
        "Condition:", "Combinations:", "Skip",    "garantia", "%"};

    const auto containsAny = [line](std::span<const std::string_view> words) {
        return std::any_of(words.begin(), words.end(),
                           [line](std::string_view word) { return Contains(line, word); });
    };
    if (containsAny(CommentsAndHeaders))
        return false;
    if (Contains(line, ",") && Contains(line, "="))
        return false;
    return !containsAny(Headings);
}

void ReadCombinationLines(std::span<const std::string> lines, std::vector<TCombination> &list)
{
    list.clear();
    for (const std::string &rawLine : lines) {
        const std::string_view line = TrimText(rawLine);
        if (!IsCombinationLine(line))
            continue;
        // Only the text after the first colon is parsed, so the 3 of a "Grid 3:" label is not read
        // as a number.
        const std::size_t colon = line.find(':');
        const std::string_view numbers =
            colon == std::string_view::npos ? line : TrimText(line.substr(colon + 1));
        ParseCombination(numbers, list.emplace_back());
    }
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR, a lone LF and a CRLF each end one line. "a\r\n\nb" gives "a", "" and "b", and
        // a final break adds no empty line.
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

bool HasStarTwelve(const TCombination &draw) { return HasStarTwelve(draw, GameRules); }

bool HasStarTwelve(const TCombination &draw, const TGameRules &rules)
{
    // Only the star positions are searched, so a main number 12 does not count.
    for (unsigned i = rules.FirstStarPos; i <= rules.LastStarPos; ++i)
        if (draw[i] == 12)
            return true;
    return false;
}

} // namespace SoftwareUtils
