// One draw checked against the grids: the window's refusal, or its rows with
// the prize rank of each, and the rank-11 grids the window does not list.
#pragma once

#include "core/SoftwareUtils.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneCheck {

// Texts are UTF-8.
struct TDrawRow {
    std::size_t GridNumber = 0;
    std::string Combination; // the display text without its closing spaces
    std::string Found;
    std::string Verification; // without its closing space
    std::uint8_t Rank = 0;    // 0: no prize
    bool Listed = true;       // false: a prize the window's listing leaves out

    friend bool operator==(const TDrawRow &, const TDrawRow &) = default;
};

struct TDrawCheck {
    std::string Refusal; // empty when the draw was checked
    std::vector<TDrawRow> Rows;
    bool StarTwelve = false; // a star that no grid carries
};

// A draw text read as the window reads it. A number above 2,147,483,647
// stops the reading with the conversion error's message (Windows-1252).
struct TParsedDraw {
    SoftwareUtils::TCombination Draw{};
    SoftwareUtils::TPositionMask WideNumbers = 0;
    std::uint8_t Count = 0;
    std::string ConversionError;
};

TParsedDraw ParseDraw(std::string_view text);

// `drawText` is Windows-1252, as the window's draw box holds it.
TDrawCheck CheckDraw(std::string_view drawText, std::span<const SoftwareUtils::TCombination> grids);

} // namespace CarluneCheck
