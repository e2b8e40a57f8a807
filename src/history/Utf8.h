// The boundary between the core's Windows-1252 texts and the UTF-8 of
// terminals, arguments, file names and the files read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace CarluneHistory {

std::string Utf8FromWindows1252(std::string_view bytes);

// A character outside Windows-1252, or a byte that is no valid UTF-8, becomes
// a byte that is no digit, so it only separates numbers.
std::string Windows1252FromUtf8(std::string_view utf8);

// True when every byte belongs to a well-formed UTF-8 character.
bool IsValidUtf8(std::string_view bytes);

// How many characters a UTF-8 text shows, for lining up columns.
std::size_t Utf8Width(std::string_view utf8);

// The length of the start of `utf8` that ends on a whole character: all of
// it, less the bytes of a character begun at the end and not finished.
std::size_t WholeCharactersLength(std::string_view utf8);

// A UTF-8 file name, from the arguments, as a path to open. On Windows it
// goes through its UTF-16 form: a narrow name is read in the ANSI code page
// there, where a name outside it cannot be found.
std::filesystem::path PathFromUtf8(const std::string &utf8);

#ifdef _WIN32
// UTF-8 and UTF-16, both ways, as Windows converts them: a malformed
// sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
#endif

} // namespace CarluneHistory
