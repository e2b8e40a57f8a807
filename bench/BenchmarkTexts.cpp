/*
 * Builds benchmark texts from a generator with a fixed seed, so each call with the same argument
 * returns the same text. Each public function makes its own generator, so results do not depend on
 * which was called first. DigitsAndSeparators appends numbers and separators until it reaches the
 * size, then cuts. MixedCombinationFile repeats a block of ten lines: seven random grids, then one
 * fixed line of each other kind.
 */
#include "BenchmarkTexts.h"

#include "core/SoftwareUtils.h"

#include <array>
#include <random>
#include <string_view>

namespace BenchmarkTexts {

namespace {

// A fixed seed: every run measures the same texts.
std::mt19937 Generator() { return std::mt19937(36); }

std::string RandomNumber(std::mt19937 &random, unsigned highest)
{
    // The draw is cast to a byte, so `highest` must stay within 255.
    return SoftwareUtils::TwoDigitText(
        static_cast<std::uint8_t>(std::uniform_int_distribution<unsigned>(1, highest)(random)));
}

std::string GridLine(std::mt19937 &random, std::size_t gridNumber)
{
    std::string line = "C " + std::to_string(gridNumber) + "\t:";
    for (int i = 0; i < 5; ++i)
        line += "    " + RandomNumber(random, 50);
    for (int i = 0; i < 2; ++i)
        line += std::string("    ") + SoftwareUtils::StarSign + " " + RandomNumber(random, 11);
    return line;
}

// Each block of ten lines holds seven grids, then one line of each other
// kind, whose lines are taken in turn from block to block.
constexpr std::size_t GridsPerBlock = 7;
constexpr std::array<std::array<std::string_view, 4>, 3> OtherLines = {{
    // headings
    {"Carlune Euromillions en 36 grilles", "Numbers: 50   Pick: 5/50 2/11", "Guarantee: 2 if 5",
     "Combinations: 36"},
    // mail headers
    {"Von: Carl <carl@example.org>", "Gesendet: 03.05.06 10:15", "An: Carl",
     "Betreff: 12 15 23 34 45 02 09"},
    // comments and blank lines
    {"# Tirage du 03.05.06", "// 01 03 25 38 47 01 02", "", "50% des grilles"},
}};
// 7 grids plus 3 other kinds gives a block of 10 lines.
constexpr std::size_t BlockSize = GridsPerBlock + OtherLines.size();

} // namespace

std::string DigitsAndSeparators(std::size_t size)
{
    static constexpr std::array<std::string_view, 6> Separators = {" ",  "-",     ", ",
                                                                   "\t", " \xA4", "\r\n"};
    std::mt19937 random = Generator();
    std::uniform_int_distribution<std::size_t> separator(0, Separators.size() - 1);
    std::string text;
    // One more number and separator can pass `size` before the loop ends, so a little extra room
    // is reserved.
    text.reserve(size + 8);
    while (text.size() < size) {
        text += RandomNumber(random, 50);
        text += Separators[separator(random)];
    }
    // Cutting may split the last number or a two-byte separator such as "\r\n".
    text.resize(size);
    return text;
}

std::string MixedCombinationFile(std::size_t lines)
{
    std::mt19937 random = Generator();
    std::string text;
    std::size_t gridNumber = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t inBlock = line % BlockSize;
        if (inBlock < GridsPerBlock) {
            // Pre-increment, so the first grid is numbered 1 and numbering carries on across
            // blocks.
            text += GridLine(random, ++gridNumber);
        } else {
            const auto &choices = OtherLines[inBlock - GridsPerBlock];
            text += choices[(line / BlockSize) % choices.size()];
        }
        text += "\r\n";
    }
    return text;
}

} // namespace BenchmarkTexts
