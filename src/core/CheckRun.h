// The rules of a check run that the window and carlune-check share: which
// draws are refused and with what message, how an error's message is worded
// in the error box, which grids are listed, and the "found" text of a listed
// grid. Texts are Windows-1252.
#pragma once

#include "core/SoftwareUtils.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace SoftwareUtils {

// The message that refuses a parsed draw, or nothing when it may be checked.
// The tests run in this order: no number, too few, too many, then each main
// number against its bounds, then each star. A position flagged in
// `wideNumbers` held 256 or more and is out of bounds whatever its low byte.
std::optional<std::string> DrawRefusal(std::uint8_t count, const TCombination &draw,
                                       TPositionMask wideNumbers);

// An error's message as the error box shows it: a full stop appended when
// the code of its last character is above that of the full stop.
std::string ErrorBoxText(std::string message);

// A grid is listed when it shares at least MinNumbersFound main numbers and
// MinStarsFound stars with the draw.
bool IsListed(const TFound &found);

// "5 + 2", or the bare count of main numbers when no star is found.
std::string FoundText(const TFound &found);

struct TListedGrid {
    std::size_t GridNumber = 0; // place in the list, counted from 1
    TCombination Grid{};
    TFound Found;
};

// The grids listed for `winning`, in list order.
std::vector<TListedGrid> ListedGrids(const TCombination &winning,
                                     std::span<const TCombination> grids);

} // namespace SoftwareUtils
