/*
 * Converts between UTF-8 and the core's Windows-1252 bytes, checks and measures UTF-8 text, and on
 * Windows converts to and from UTF-16 for file names. NextCharacter is the one decoder:
 * Windows1252FromUtf8 and IsValidUtf8 walk the text with it, and each malformed byte yields
 * U+FFFD. AppendUtf8 writes back the sequences of one to three bytes that a 16-bit character
 * needs.
 */
#include "history/Utf8.h"

#include "core/Windows1252.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace CarluneHistory {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at `at`, moving `at` past it; a malformed sequence
// gives one replacement character for its first byte.
char32_t NextCharacter(std::string_view utf8, std::size_t &at)
{
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80)
        return lead;
    // The length comes from the lead byte's high bits: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives
    // 4. A stray continuation byte (0x80 to 0xBF) gives 0.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A lead above 0xF4 would start a character past U+10FFFF. A sequence cut off by the end of
    // the text is refused too, and only its lead is consumed.
    if (length == 0 || lead > 0xF4 || at + length - 1 > utf8.size())
        return Replacement;
    // Keeps the lead's payload bits: the mask is 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
    char32_t c = lead & (0x7Fu >> length);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[at + i]);
        if (!IsContinuation(byte))
            return Replacement;
        c = c << 6 | (byte & 0x3Fu);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
    // surrogates. Here `at` has moved only past the lead, so decoding resumes on the next byte.
    if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return Replacement;
    // Only a well-formed character consumes its continuation bytes.
    at += length - 1;
    return c;
}

void AppendUtf8(std::string &out, char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    // Its only caller passes 16-bit units, so the four-byte form is never needed.
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | c >> 6);
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xE0 | c >> 12);
        out += byte(0x80 | (c >> 6 & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Utf8FromWindows1252(std::string_view bytes)
{
    std::string utf8;
    for (char16_t c : SoftwareUtils::DecodeWindows1252(bytes))
        AppendUtf8(utf8, c);
    return utf8;
}

std::string Windows1252FromUtf8(std::string_view utf8)
{
    std::u16string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        // Beyond the first plane nothing maps, so one unit is enough to say so.
        text += c > 0xFFFF ? char16_t{Replacement} : static_cast<char16_t>(c);
    }
    return SoftwareUtils::EncodeWindows1252(text);
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t start = at;
        // A replacement from a malformed byte spans one byte. A literal U+FFFD in the text spans
        // its three bytes EF BF BD, and the text is still accepted.
        if (NextCharacter(bytes, at) == Replacement &&
            bytes.substr(start, at - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::size_t Utf8Width(std::string_view utf8)
{
    // Counts every byte that is not a continuation, so each character counts as one whatever its
    // byte length: "é" (C3 A9) counts 1.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return !IsContinuation(static_cast<unsigned char>(byte));
    }));
}

#ifdef _WIN32

// Without MB_ERR_INVALID_CHARS, a malformed sequence becomes U+FFFD since
// Windows Vista (learn.microsoft.com, MultiByteToWideChar, dwFlags).
std::wstring WideFromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // The first call, without a buffer, returns the number of UTF-16 units needed; the second
    // fills the string sized to it.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    // Same two calls: the first gives the size in bytes, and the second converts into the string
    // sized to it.
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

std::filesystem::path PathFromUtf8(const std::string &utf8)
{
    return std::filesystem::path(WideFromUtf8(utf8));
}

#else

// Elsewhere the narrow name is passed on as its bytes.
std::filesystem::path PathFromUtf8(const std::string &utf8) { return utf8; }

#endif

std::size_t WholeCharactersLength(std::string_view utf8)
{
    // The last lead byte among the last four: a character is at most four
    // bytes long.
    for (std::size_t back = 1; back <= 4 && back <= utf8.size(); ++back) {
        const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // A lead that needs more bytes than remain from it marks an unfinished character: E2 82 at
        // the end gives length 3 > back 2, so those two bytes are dropped. An ASCII last byte
        // returns the whole length at once.
        return length > back ? utf8.size() - back : utf8.size();
    }
    // Reached only for empty text or for a tail of continuation bytes with no lead among the last
    // four; the whole length is kept.
    return utf8.size();
}

} // namespace CarluneHistory
