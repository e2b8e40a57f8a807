#include "core/Windows1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SoftwareUtils;

namespace {

TEST(Windows1252, MapsTheHighControlBlockAsWindowsDoes)
{
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"abc 09", u"abc 09"},
        {"\xA4", u"\u00A4"},
        {"enti\xE8re", u"enti\u00E8re"},
        {"\x80", u"\u20AC"},
        {"\x8C\x9C\x9F", u"\u0152\u0153\u0178"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {std::string("\0x", 2), std::u16string(u"\0x", 2)},
    };
    for (const auto &[bytes, text] : cases) {
        EXPECT_EQ(DecodeWindows1252(bytes), text);
        EXPECT_EQ(EncodeWindows1252(text), bytes);
    }
}

TEST(Windows1252, EveryByteComesBackAfterDecodingAndEncoding)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

TEST(Windows1252, CharactersOutsideItBecomeOneNonDigitByte)
{
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"\u0661\u0662", "??"}, // Arabic-Indic digits are no digits here
        {u"\uFF11\uFF12", "??"}, // nor are full-width ones
        {u"1\U0001F600"
         "2",
         "1?2"},                             // a surrogate pair is one character
        {u"\u200F7", "?7"},                  // right-to-left mark
        {u"\u0080", "?"},                    // a C1 control that 0x80 does not hold
        {std::u16string(1, u'\xD800'), "?"}, // a lone surrogate
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(EncodeWindows1252(text), bytes);
}

} // namespace
