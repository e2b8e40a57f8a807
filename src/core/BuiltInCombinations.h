#pragma once

#include "core/SoftwareUtils.h"

#include <string_view>
#include <vector>

namespace SoftwareUtils {

// The built-in combination file, byte for byte: 36 Windows-1252 lines, one
// grid to a line, "C <n>", TAB, ":" and the numbers, the stars after 0xA4.
std::string_view BuiltInCombinationFile();

// The built-in grids, read from that file; the reading takes no rules.
std::vector<TCombination> BuiltInGrids();

} // namespace SoftwareUtils
