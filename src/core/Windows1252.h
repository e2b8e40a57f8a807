// The boundary between the core's 8-bit Windows-1252 texts and the Unicode
// texts of the programs: the window's UTF-16, carlune-check's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace SoftwareUtils {

// The byte written for a character that Windows-1252 cannot hold. It is no
// digit, so such a character only ever separates numbers.
inline constexpr char UnmappableByte = '?';

// Every byte decodes: the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same value,
// so decoding and then encoding gives any byte string back unchanged.
std::u16string DecodeWindows1252(std::string_view bytes);

// UTF-16 to Windows-1252; a character outside it (a surrogate pair counting
// as one character) becomes UnmappableByte.
std::string EncodeWindows1252(std::u16string_view text);

} // namespace SoftwareUtils
