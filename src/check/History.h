// Reading a draw history: the operator's CSV (";"-separated, columns found by
// the names of its header row) or a plain text of one draw to a line.
#pragma once

#include "SoftwareUtils.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneCheck {

struct THistoryDraw {
    std::size_t Line = 0;
    std::string Date; // dd/mm/yyyy; empty when a plain line gives none
    SoftwareUtils::TCombination Draw{};
};

// A line that holds no draw, skipped; the message is UTF-8.
struct THistoryProblem {
    std::size_t Line = 0;
    std::string Message;

    friend bool operator==(const THistoryProblem &, const THistoryProblem &) = default;
};

struct THistory {
    std::vector<THistoryDraw> Draws;
    std::vector<THistoryProblem> Problems;
};

// The whole content is no draw history; the message says why, in UTF-8.
class ENotAHistory : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A UTF-8 byte order mark and CR LF line ends are accepted. A draw holds five
// different main numbers from 1 to 50 and two different stars from 1 to 12.
THistory ReadHistory(std::string_view content);

} // namespace CarluneCheck
