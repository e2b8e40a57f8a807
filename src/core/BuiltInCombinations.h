#pragma once

#include <string_view>

namespace SoftwareUtils {

// The built-in combination file, byte for byte: 36 Windows-1252 lines, one
// grid to a line, "C <n>", TAB, ":" and the numbers, the stars after 0xA4.
std::string_view BuiltInCombinationFile();

} // namespace SoftwareUtils
