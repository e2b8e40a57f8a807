/*
 * Checks the combination file built into the program. Its bytes must equal the data file on disk,
 * each of its 36 lines must keep a fixed layout, reading it back must give the expected grids, and
 * every five-number draw must share at least two numbers with some grid. It also tests the line
 * filter IsCombinationLine, the reader ReadCombinationLines, SplitLines and TrimText on hand-made
 * lines. ExpectedGrids is the one table the other tests compare against.
 */
#include "CoreTestSupport.h"
#include "core/BuiltInCombinations.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;

namespace {

std::string ReadDataFile()
{
    // Binary mode keeps line ends and high bytes as they are, so the comparison is byte for byte.
    // A file that cannot be opened reads as empty, and the first test then fails.
    std::ifstream file(CARLUNE_COMBINATION_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 36 grids, main numbers then stars, in file order.
const std::vector<TCombination> &ExpectedGrids()
{
    // A function-local static, built once on first use and shared by every test. Comb fills
    // positions 1 to 7, matching the 1-based indexing used below.
    static const std::vector<TCombination> grids = {
        Comb({1, 3, 25, 38, 47, 1, 2}),    Comb({1, 21, 32, 38, 50, 1, 3}),
        Comb({1, 10, 38, 43, 45, 1, 4}),   Comb({3, 10, 20, 21, 42, 1, 5}),
        Comb({3, 32, 43, 45, 50, 1, 6}),   Comb({4, 8, 18, 27, 41, 1, 7}),
        Comb({4, 11, 12, 18, 48, 1, 8}),   Comb({4, 20, 26, 35, 37, 1, 9}),
        Comb({4, 18, 30, 36, 49, 1, 10}),  Comb({2, 15, 23, 40, 44, 1, 11}),
        Comb({13, 15, 19, 28, 44, 2, 3}),  Comb({9, 14, 15, 16, 44, 2, 4}),
        Comb({8, 11, 27, 30, 49, 2, 5}),   Comb({8, 12, 27, 36, 48, 2, 6}),
        Comb({13, 16, 23, 28, 40, 2, 7}),  Comb({9, 14, 19, 23, 40, 2, 8}),
        Comb({11, 26, 36, 39, 41, 2, 9}),  Comb({21, 25, 43, 45, 47, 2, 10}),
        Comb({26, 31, 33, 35, 42, 2, 11}), Comb({5, 7, 20, 26, 29, 3, 4}),
        Comb({20, 24, 26, 34, 46, 3, 5}),  Comb({6, 17, 20, 22, 26, 3, 6}),
        Comb({2, 9, 13, 14, 28, 3, 7}),    Comb({7, 22, 24, 31, 33, 3, 8}),
        Comb({5, 6, 31, 33, 46, 3, 9}),    Comb({17, 29, 31, 33, 34, 3, 10}),
        Comb({20, 31, 33, 37, 39, 3, 11}), Comb({6, 7, 34, 37, 42, 4, 5}),
        Comb({7, 17, 35, 39, 46, 4, 6}),   Comb({5, 22, 34, 35, 39, 4, 7}),
        Comb({5, 17, 24, 37, 42, 4, 8}),   Comb({6, 24, 29, 35, 39, 4, 9}),
        Comb({12, 30, 41, 48, 49, 4, 10}), Comb({10, 25, 32, 47, 50, 4, 11}),
        Comb({22, 29, 37, 42, 46, 5, 6}),  Comb({2, 16, 19, 39, 42, 5, 7}),
    };
    return grids;
}

TEST(BuiltInCombinationFile, HoldsTheThirtySixLinesInTheirLayout)
{
    EXPECT_EQ(BuiltInCombinationFile(), ReadDataFile()) << "the program carries the data file";

    const std::vector<std::string> lines = SplitLines(BuiltInCombinationFile());
    ASSERT_EQ(lines.size(), 36u);
    for (std::size_t k = 1; k <= lines.size(); ++k) {
        const std::string &line = lines[k - 1];
        const TCombination &grid = ExpectedGrids()[k - 1];
        // Length trace: "C ", one digit, tab and colon make 5. Five numbers at four spaces plus
        // two digits add 30. Two stars at four spaces, a marker byte, a space and two digits add
        // 16. That totals 51, or 52 once k has two digits.
        std::string expected = "C " + std::to_string(k) + "\t:";
        for (std::size_t i = 1; i <= 5; ++i)
            expected += "    " + TwoDigitText(grid[i]);
        for (std::size_t i = 6; i <= 7; ++i)
            expected += std::string("    \xA4 ") + TwoDigitText(grid[i]);
        EXPECT_EQ(line, expected) << "line " << k;
        EXPECT_EQ(line.size(), k < 10 ? 51u : 52u) << "line " << k;
    }
}

TEST(BuiltInCombinationFile, ReadsIntoTheThirtySixGridsInFileOrder)
{
    const std::vector<std::string> lines = SplitLines(BuiltInCombinationFile());
    // The dummy entry makes the equality below fail unless the reader clears the list before
    // appending.
    std::vector<TCombination> list = {Comb({9, 9, 9})}; // emptied first
    ReadCombinationLines(lines, list);
    EXPECT_EQ(list, ExpectedGrids());
    EXPECT_EQ(BuiltInGrids(), ExpectedGrids()) << "the grids the programs check";
}

TEST(BuiltInCombinationFile, EveryFiveNumbersShareTwoWithAGrid)
{
    // The promise of the grid set, walked over all 2,118,760 draws.
    std::vector<std::uint64_t> masks;
    // Each grid's five main numbers become bits 1 to 50 of a 64-bit mask, so the count shared with
    // a draw is one popcount of an AND.
    for (const TCombination &grid : ExpectedGrids()) {
        std::uint64_t mask = 0;
        for (std::size_t i = 1; i <= 5; ++i)
            mask |= std::uint64_t{1} << grid[i];
        masks.push_back(mask);
    }
    // Starts at 5, the most a draw can share. The minimum over all draws of the best grid match
    // must end at exactly 2: every draw reaches two, and at least one reaches no more.
    int leastBest = 5;
    // The bounds force a < b < c < d < e up to 50, so each five-number set is visited exactly
    // once.
    for (unsigned a = 1; a <= 46; ++a)
        for (unsigned b = a + 1; b <= 47; ++b)
            for (unsigned c = b + 1; c <= 48; ++c)
                for (unsigned d = c + 1; d <= 49; ++d)
                    for (unsigned e = d + 1; e <= 50; ++e) {
                        const std::uint64_t draw =
                            (1ull << a) | (1ull << b) | (1ull << c) | (1ull << d) | (1ull << e);
                        int best = 0;
                        for (std::uint64_t mask : masks)
                            best = std::max(best, std::popcount(draw & mask));
                        leastBest = std::min(leastBest, best);
                    }
    EXPECT_EQ(leastBest, 2);
}

struct LineCase {
    const char *line;
    bool accepted;
};

TEST(IsCombinationLine, CountsDigitsAgainstLettersAndRefusesMarkerWords)
{
    // The Tirage pair traces the count: six letters against six digits is refused, and against
    // seven it is accepted, so digits must outnumber letters. Lines with plenty of digits are
    // still refused by capitalised words such as Sunday, Von or An:, while "an:" and "pick:" in
    // lower case pass. Lines holding #, // or % are refused too.
    const std::vector<LineCase> cases = {
        {"C 1\t:    01    03    25    38    47    \xA4 01    \xA4 02", true},
        {"", false},
        {"Gesendet: 03.05.06 10:15", false},
        {"Betreff: 12 15 23 34 45 02 09", false},
        {"Pick: 5/50 2/11", false},
        {"pick: 01 03 25 38 47 01 02", true},
        {"Grille 12", false},
        {"Tirage 12 05 06", false},
        {"Tirage 12 05 067", true},
        {"# 01 03 25 38 47 01 02", false},
        {"01 03 25 # 38 47 01 02", false},
        {"// 01 03 25 38 47 01 02", false},
        {"01 03 25 38 47 01 02 %", false},
        {"Sunday 01 03 25 38 47 01 02", false},
        {"01, 03, 25, 38, 47, 01, 02", true},
        {"n=5 01 03 25 38 47 01 02", true},
        {"n=5, 01 03 25 38 47 01 02", false},
        {"Combinaison 1 : 01 03 25 38 47 01 02", true},
        {"C 12 :", true},
        {"An: 01 03 25 38 47 01 02", false},
        {"an: 01 03 25 38 47 01 02", true},
        {"Von 01 03 25 38 47 01 02", false},
        {"36 grilles 01 03 25 38 47 01 02", false},
        {"Created 01 03 25 38 47 01 02", false},
        {"Skipped 01 03 25 38 47 01 02", false},
        {"garantia 01 03 25 38 47 01 02", false},
        {"\xE9\xE8\xE0 1", true}, // accented letters are no letters
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(IsCombinationLine(c.line), c.accepted) << c.line;
}

TEST(IsCombinationLine, JudgesLongLinesByTheirTrueCounts)
{
    // 70,000 digits against 69,999 letters: 16-bit counters would wrap both.
    const std::string digitsWin = std::string(70000, '1') + std::string(69999, 'x');
    EXPECT_TRUE(IsCombinationLine(digitsWin));
    const std::string lettersWin = std::string(70000, '1') + std::string(70000, 'x');
    EXPECT_FALSE(IsCombinationLine(lettersWin));
}

struct ReadCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<TCombination> entries;
};

TEST(ReadCombinationLines, TakesTheNumbersAfterTheFirstColon)
{
    // Only lines IsCombinationLine accepts are read. Numbers come from the text after the first
    // colon, or from the whole trimmed line when there is no colon, so "C 1 01 ..." gains the
    // label's 1 as its first value. A line ending in the colon still gives an all-zero entry. A
    // later colon only separates, so "10:20" reads as 10 and 20.
    const std::vector<ReadCase> cases = {
        {"no combination line", {"", " \t ", "Grille 12", "Pick: 5/50 2/11"}, {}},
        {"lower-case pick", {"pick: 01 03 25 38 47 01 02"}, {Comb({1, 3, 25, 38, 47, 1, 2})}},
        {"comma separated", {"01, 03, 25, 38, 47, 01, 02"}, {Comb({1, 3, 25, 38, 47, 1, 2})}},
        {"worded label cut",
         {"Combinaison 1 : 01 03 25 38 47 01 02"},
         {Comb({1, 3, 25, 38, 47, 1, 2})}},
        {"no colon, taken whole",
         {"C 1 01 03 25 38 47 01 02"},
         {Comb({1, 1, 3, 25, 38, 47, 1, 2})}},
        {"colon ends the line", {"C 12 :"}, {Comb({})}},
        {"only the first colon cuts", {"C 1: 10:20"}, {Comb({10, 20})}},
        {"trimmed before the test", {"\t  C 1\t:    05    06  \r"}, {Comb({5, 6})}},
        {"headers and comments mixed",
         {"Gesendet: 03.05.06 10:15", "C 1\t:    01    03    25    38    47    \xA4 01    \xA4 02",
          "# comment 1 2 3 4", "Betreff: 12 15 23 34 45 02 09", "C 2 : 1 21 32 38 50 1 3"},
         {Comb({1, 3, 25, 38, 47, 1, 2}), Comb({1, 21, 32, 38, 50, 1, 3})}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TCombination> list;
        ReadCombinationLines(c.lines, list);
        EXPECT_EQ(list, c.entries);
    }
}

TEST(ReadCombinationLines, ConversionErrorKeepsTheLinesReadSoFar)
{
    // The second line holds a value that cannot convert. By the time EConvertError is thrown, the
    // first line and the 8 and 9 before the bad value are already stored, and the third line is
    // never read.
    const std::vector<std::string> lines = {"C 1 : 1 2 3 4 5 6 7", "C 2 : 8 9 99999999999 10",
                                            "C 3 : 11 12 13 14 15 1 2"};
    std::vector<TCombination> list;
    EXPECT_THROW(ReadCombinationLines(lines, list), EConvertError);
    EXPECT_EQ(list, (std::vector<TCombination>{Comb({1, 2, 3, 4, 5, 6, 7}), Comb({8, 9})}));
}

TEST(SplitLines, DividesAtEveryKindOfLineBreak)
{
    // CR LF is one break, a trailing break adds no empty line, an inner blank line is kept, and
    // empty input gives no lines.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
}

TEST(TrimText, RemovesControlsAndSpacesAtBothEnds)
{
    // Inner spaces stay; only the runs of control bytes and spaces at the two ends go.
    EXPECT_EQ(TrimText(" \t\x01 a b \x1F\r\n"), "a b");
    EXPECT_EQ(TrimText(" \t "), "");
    EXPECT_EQ(TrimText("\xA0x\xA0"), "\xA0x\xA0") << "no-break space is above 32";
}

} // namespace
