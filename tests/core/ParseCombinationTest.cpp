/*
 * Tests ParseCombination, which treats each run of decimal digits in a text as one value. Any
 * other byte separates values. The values are stored from position 1 of a TCombination, and
 * position 0 is left at 0. A stored value keeps only its low 8 bits. An optional mask flags the
 * positions whose value exceeded a byte. At most 20 values are stored, while the returned count
 * goes on to 255. A run above the largest int throws EConvertError, whose message is in
 * Windows-1252.
 */
#include "CoreTestSupport.h"

#include <string>
#include <vector>

using namespace SoftwareUtils;
using CoreTest::Comb;

namespace {

struct ParseCase {
    const char *name;
    std::string text;
    unsigned count;
    TCombination expected;
};

// The cases show that a run is read as one value whatever its leading zeros. They also show that a
// minus sign is just a separator, that 300 is stored as 300 mod 256 = 44, and that 2147483647
// keeps its low byte 0xFF = 255.
TEST(ParseCombination, TurnsEveryRunOfDigitsIntoOneNumber)
{
    const std::vector<ParseCase> cases = {
        {"typed draw", "01 03 25 38 47 01 02", 7, Comb({1, 3, 25, 38, 47, 1, 2})},
        {"display text",
         "01-03-25-38-47 \xA4"
         "01 \xA4"
         "02     ",
         7, Comb({1, 3, 25, 38, 47, 1, 2})},
        {"comma and semicolon", "7,8;9", 3, Comb({7, 8, 9})},
        {"leading zeros", "0007", 1, Comb({7})},
        {"twelve zeros then 7", "0000000000007", 1, Comb({7})},
        {"minus is no sign", "-5", 1, Comb({5})},
        {"label and colon", "C1:05", 2, Comb({1, 5})},
        {"low 8 bits of 300", "1 2 3 4 300", 5, Comb({1, 2, 3, 4, 44})},
        {"largest value kept as 255", "2147483647", 1, Comb({255})},
        {"empty text", "", 0, Comb({})},
        {"spaces only", "     ", 0, Comb({})},
        {"no digit", "abc", 0, Comb({})},
        {"zero is stored as zero", "00", 1, Comb({0})},
        {"three lines", "1\r\n2\n3", 3, Comb({1, 2, 3})},
        {"tabs and controls",
         "\t1\x01"
         "2\x7F"
         "3\t",
         3, Comb({1, 2, 3})},
        {"separators at the ends",
         " \xA4"
         "7\xA4  ",
         1, Comb({7})},
        {"bytes above 0x7F separate",
         "1\xB2"
         "2\xE9"
         "3",
         3, Comb({1, 2, 3})},
        {"exactly twenty numbers", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", 20,
         Comb({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
        {"twenty-one numbers keep the first twenty",
         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", 21,
         Comb({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        TCombination combination;
        combination.fill(99); // every position must be overwritten
        // The count is of the runs found, not the values stored: twenty-one numbers return 21 but
        // store only the first 20.
        EXPECT_EQ(ParseCombination(c.text, combination), c.count);
        EXPECT_EQ(combination, c.expected);
    }
}

TEST(ParseCombination, CountSaturatesAboveTheStoredNumbers)
{
    const std::vector<std::pair<unsigned, unsigned>> numbersAndCount = {
        {254, 254}, {255, 255}, {256, 255}, {1000, 255}, {100000, 255}};
    // The count stops at 255: a text of 1000 sevens returns 255.
    for (const auto &[numbers, count] : numbersAndCount) {
        SCOPED_TRACE(numbers);
        std::string text;
        for (unsigned i = 0; i < numbers; ++i)
            text += "7 ";
        TCombination combination;
        EXPECT_EQ(ParseCombination(text, combination), count);
        // Position 0 is never written with a value, and position 20, the last one stored, holds 7
        // however many runs follow.
        EXPECT_EQ(combination[0], 0);
        EXPECT_EQ(combination[20], 7);
    }
}

TEST(ParseCombination, ReportsWhichPositionsHeldNumbersAboveAByte)
{
    TCombination combination;
    // The mask starts full, so the check shows that each parse replaces the mask rather than
    // adding to it. Here 300 sits at position 5 and 256 at position 7, giving bits 5 and 7. The
    // 256 is stored as 0.
    TPositionMask wide = 0xFFFFFFFF;
    ParseCombination("1 2 3 4 300 1 256", combination, &wide);
    EXPECT_EQ(wide, (1u << 5) | (1u << 7));
    EXPECT_EQ(combination[5], 44);
    EXPECT_EQ(combination[7], 0);

    // The same mask passed again comes back 0, so each call resets it.
    ParseCombination("255 0255 1", combination, &wide);
    EXPECT_EQ(wide, 0u) << "255 fits in a byte, leading zeros or not";

    // Past the twentieth number nothing is stored, so nothing is flagged.
    std::string text(20 * 2, ' ');
    for (std::size_t i = 0; i < 20; ++i)
        text[2 * i] = '1';
    // The 999 is the twenty-first run, so it is counted but never stored or flagged.
    ParseCombination(text + " 999", combination, &wide);
    EXPECT_EQ(wide, 0u);
}

// digits is the run the error must report. before is what the combination must hold after the
// throw, with the values parsed before the bad run in place.
struct ConversionCase {
    const char *name;
    std::string text;
    std::string digits;
    TCombination before;
};

TEST(ParseCombination, FailsOnAValueAboveTheLargestInteger)
{
    // 2147483648 is one above the largest int, the smallest run refused. The last case shows that
    // a run past the twentieth value is still converted and can throw.
    const std::vector<ConversionCase> cases = {
        {"first value too large", "2147483648", "2147483648", Comb({})},
        {"eleven nines at the fifth number", "01 03 25 38 99999999999 01 02", "99999999999",
         Comb({1, 3, 25, 38})},
        {"leading zeros kept in the message", "7 000004294967296", "000004294967296", Comb({7})},
        {"very long run", std::string(5000, '9'), std::string(5000, '9'), Comb({})},
        {"after twenty stored numbers", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 3000000000",
         "3000000000", Comb({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(c.name);
        TCombination combination;
        combination.fill(99);
        try {
            ParseCombination(c.text, combination);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.Digits(), c.digits);
            EXPECT_EQ(std::string(error.what()),
                      "'" + c.digits + "' n'est pas une valeur enti\xE8re correcte");
        }
        EXPECT_EQ(combination, c.before);
    }
}

TEST(ParseCombination, ConversionErrorMessageIsWindows1252)
{
    const EConvertError error("99999999999");
    const std::string message = error.what();
    // The message is 51 bytes: 13 for the quoted eleven digits and 38 for the French words after
    // them. The e with grave accent counts as a single byte.
    EXPECT_EQ(message.size(), 51u);
    EXPECT_NE(message.find("enti\xE8re"), std::string::npos) << "the e grave is one byte";
}

} // namespace
