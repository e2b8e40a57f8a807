// The reading of a combination file text over any bytes: the lines rebuild
// the text, each accepted line gives the entry its numbers parse to, and the
// verification text of any two entries holds as many entries as were found.
#include "FuzzSupport.h"
#include "core/SoftwareUtils.h"

#include <string>

using namespace SoftwareUtils;
using FuzzSupport::Require;

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The text is the lines in order, each up to a CR LF, LF or CR; only the last
// may end without one, and then it is not empty.
void CheckLinesRebuildText(std::string_view text, const std::vector<std::string> &lines)
{
    std::size_t at = 0;
    for (const std::string &line : lines) {
        Require(std::none_of(line.begin(), line.end(), IsLineBreak), "a line holds no line break");
        Require(text.substr(at, line.size()) == line, "the lines follow each other in the text");
        at += line.size();
        Require(at == text.size() || IsLineBreak(text[at]), "a line runs up to a line break");
        const std::size_t lineBreak = text.substr(at, 2) == "\r\n" ? 2 : at < text.size() ? 1 : 0;
        Require(lineBreak > 0 || (&line == &lines.back() && !line.empty()),
                "only a last line that is not empty ends without a line break");
        at += lineBreak;
    }
    Require(at == text.size(), "the lines and their breaks make up the whole text");
}

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

bool OnlyTrimmed(std::string_view text) { return std::all_of(text.begin(), text.end(), IsTrimmed); }

void CheckTrim(std::string_view line)
{
    const std::string_view trimmed = TrimText(line);
    Require(trimmed.empty() || (!IsTrimmed(trimmed.front()) && !IsTrimmed(trimmed.back())),
            "a trimmed text begins and ends above code 32");
    const std::size_t front = line.find(trimmed);
    Require(front != std::string_view::npos && OnlyTrimmed(line.substr(0, front)) &&
                OnlyTrimmed(line.substr(front + trimmed.size())),
            "trimming removes only codes of 32 and below, at the ends");
}

std::size_t AsciiLetters(std::string_view line)
{
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }));
}

struct Reading {
    std::vector<TCombination> entries;
    bool failed = false;
};

// The entries the lines should give, one accepted line at a time.
Reading ExpectedReading(const std::vector<std::string> &lines)
{
    Reading expected;
    for (const std::string &line : lines) {
        const std::string_view trimmed = TrimText(line);
        if (!IsCombinationLine(trimmed))
            continue;
        Require(DigitsOf(trimmed).size() > AsciiLetters(trimmed),
                "an accepted line has more digits than letters");
        const std::size_t colon = trimmed.find(':');
        const std::string_view numbers =
            colon == std::string_view::npos ? trimmed : TrimText(trimmed.substr(colon + 1));
        try {
            ParseCombination(numbers, expected.entries.emplace_back());
        } catch (const EConvertError &) {
            expected.failed = true;
            break;
        }
    }
    return expected;
}

Reading ActualReading(const std::vector<std::string> &lines)
{
    // Left-overs of an earlier reading, which must go.
    Reading actual{std::vector<TCombination>(3, TCombination{9, 9, 9}), false};
    try {
        ReadCombinationLines(lines, actual.entries);
    } catch (const EConvertError &) {
        actual.failed = true;
    }
    return actual;
}

std::size_t StarEntries(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), StarSign));
}

std::size_t MainEntries(std::string_view text)
{
    return FuzzSupport::DigitRuns(text.substr(0, text.find(StarSign))).size();
}

void CheckVerificationText(const TCombination &winning, const TCombination &grid)
{
    const TFound found = CompareCombinations(winning, grid);
    Require(found == CompareCombinations(grid, winning), "swapping the two gives the same counts");

    const std::string callersText = "caller's text";
    std::string text = callersText;
    MatchedNumbersText(winning, grid, text);
    if (winning[1] == 0) {
        Require(text == callersText, "without a first number the caller's text stays");
        return;
    }
    Require(MainEntries(text) == found.NumbersFound && StarEntries(text) == found.StarsFound,
            "the verification text holds one entry per number and star found");
}

void CheckVerificationTexts(const std::vector<TCombination> &entries)
{
    // The first few entries, every ordered pair: enough to meet the guard.
    constexpr std::size_t Paired = 6;
    const std::size_t count = std::min(entries.size(), Paired);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < count; ++j)
            CheckVerificationText(entries[i], entries[j]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = FuzzSupport::AsText(data, size);
    const std::vector<std::string> lines = SplitLines(text);
    CheckLinesRebuildText(text, lines);
    for (const std::string &line : lines)
        CheckTrim(line);

    const Reading expected = ExpectedReading(lines);
    const Reading actual = ActualReading(lines);
    Require(actual.failed == expected.failed, "a conversion error passes on, and only then");
    Require(actual.entries == expected.entries,
            "each accepted line gives the entry that its numbers after the first colon parse to");
    CheckVerificationTexts(actual.entries);
    return 0;
}
