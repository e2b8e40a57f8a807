// The tool's boundary between the core's Windows-1252 texts and the UTF-8 of
// the terminal, the arguments and the files it reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace CarluneCheck {

std::string Utf8FromWindows1252(std::string_view bytes);

// A character outside Windows-1252, or a byte that is no valid UTF-8, becomes
// a byte that is no digit, so it only separates numbers.
std::string Windows1252FromUtf8(std::string_view utf8);

// True when every byte belongs to a well-formed UTF-8 character.
bool IsValidUtf8(std::string_view bytes);

// How many characters a UTF-8 text shows, for lining up columns.
std::size_t Utf8Width(std::string_view utf8);

} // namespace CarluneCheck
