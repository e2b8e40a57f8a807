/*
 * Converts between the core's Windows-1252 bytes and UTF-16, one byte to one UTF-16 unit. Decoding
 * looks up only the bytes 0x80 to 0x9F in a table and keeps every other byte as its own code.
 * Encoding reverses this: codes below 0x80 and from 0xA0 to 0xFF pass through, and the characters
 * of the 0x80-0x9F block are found by binary search in a copy of the table sorted at compile time.
 * Anything else, a surrogate pair included, becomes UnmappableByte.
 */
#include "core/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace SoftwareUtils {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char16_t DecodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControlBlock[byte - 0x80];
    return byte;
}

// The characters of the 0x80-0x9F block sorted by code, for a binary search.
constexpr auto MakeReverseBlock()
{
    std::array<std::pair<char16_t, unsigned char>, 32> reverse{};
    for (unsigned i = 0; i < HighControlBlock.size(); ++i)
        reverse[i] = {HighControlBlock[i], static_cast<unsigned char>(0x80 + i)};
    // The characters are distinct, so after sorting each appears once; 0x20AC, for example, lands
    // among the high codes while the undefined bytes keep low codes such as 0x0081.
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}
constexpr auto ReverseBlock = MakeReverseBlock();

char EncodeCharacter(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The key's byte 0 sorts before every stored byte, so lower_bound stops on the entry for `c`
    // whenever there is one.
    const auto found = std::lower_bound(ReverseBlock.begin(), ReverseBlock.end(),
                                        std::pair<char16_t, unsigned char>{c, 0});
    if (found != ReverseBlock.end() && found->first == c)
        return static_cast<char>(found->second);
    return UnmappableByte;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::u16string DecodeWindows1252(std::string_view bytes)
{
    // Sized up front because each byte gives exactly one UTF-16 unit, which the transform then
    // writes in place.
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return DecodeByte(static_cast<unsigned char>(byte)); });
    return text;
}

std::string EncodeWindows1252(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone surrogate is not caught here; it falls to EncodeCharacter, finds no table entry
        // and gives UnmappableByte as well.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            bytes += UnmappableByte;
            ++i;
            continue;
        }
        bytes += EncodeCharacter(text[i]);
    }
    return bytes;
}

} // namespace SoftwareUtils
