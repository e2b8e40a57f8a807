// The Windows-1252 codec over any bytes, read once as bytes and once as
// UTF-16: bytes come back through decoding and encoding, and encoding gives
// one byte per character, the character's own byte or the unmappable one.
#include "FuzzSupport.h"
#include "core/Windows1252.h"

#include <optional>
#include <string>

using namespace SoftwareUtils;
using FuzzSupport::Require;

namespace {

void CheckBytesComeBack(std::string_view bytes)
{
    const std::u16string text = DecodeWindows1252(bytes);
    Require(text.size() == bytes.size(), "each byte decodes to one character");
    Require(EncodeWindows1252(text) == bytes, "decoding then encoding gives the bytes back");
}

// The UTF-16 code units of the input, two bytes each, low byte first.
std::u16string AsUtf16(const std::uint8_t *data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return text;
}

// The characters of a UTF-16 text: a surrogate pair is one, a lone
// surrogate is one as well.
std::vector<std::u16string_view> Characters(std::u16string_view text)
{
    const auto isHigh = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isLow = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    std::vector<std::u16string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]);
        const std::size_t length = pair ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// The byte that decodes to `character`, if any: the decoder is the reference.
std::optional<char> ByteOf(std::u16string_view character)
{
    static const auto BytesByCharacter = [] {
        std::vector<std::optional<char>> bytes(0x10000);
        for (unsigned byte = 0; byte < 256; ++byte) {
            const char asChar = static_cast<char>(byte);
            bytes[DecodeWindows1252({&asChar, 1}).front()] = asChar;
        }
        return bytes;
    }();
    if (character.size() != 1)
        return std::nullopt;
    return BytesByCharacter[character.front()];
}

bool IsAsciiDigit(std::u16string_view character)
{
    return character.size() == 1 && character.front() >= u'0' && character.front() <= u'9';
}

void CheckEncoding(std::u16string_view text)
{
    const std::string bytes = EncodeWindows1252(text);
    const std::vector<std::u16string_view> characters = Characters(text);
    Require(bytes.size() == characters.size(), "encoding gives one byte per character");
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Require(!FuzzSupport::IsDigit(bytes[i]) || IsAsciiDigit(characters[i]),
                "only an ASCII digit encodes to a digit");
        Require(bytes[i] == ByteOf(characters[i]).value_or(UnmappableByte),
                "a character encodes to the byte that decodes to it, else to the unmappable byte");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckBytesComeBack(FuzzSupport::AsText(data, size));
    CheckEncoding(AsUtf16(data, size));
    return 0;
}
