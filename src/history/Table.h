// A table of UTF-8 cells, written lined up for people or as CSV for scripts.
#pragma once

#include "history/Money.h"

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneHistory {

// `field` appended as one CSV field, separated by ";": as it is, or between
// double quotes, its own doubled, when it holds a ";", a quote or a line end
// (RFC 4180, section 2, rules 6 and 7, with ";" for the comma).
void AppendCsvField(std::string &line, std::string_view field);

// The one row writer of every table: `cells` appended to `line`, with the
// line end. Text: each cell padded to its width in `widths` (a cell past the
// widths given, or wider, is not padded), two spaces apart, without closing
// spaces. Csv: the cells joined by ";", each quoted when needed.
void AppendRow(std::string &line, std::span<const std::string_view> cells,
               std::span<const std::size_t> widths, TFormat format);

class TTable {
  public:
    explicit TTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> row);
    // Text: columns padded to their widest cell, two spaces apart. Csv: cells
    // joined by ";", as the draw histories are, and quoted when needed.
    void Write(std::ostream &out, TFormat format) const;
    // The header first, then the rows, as given.
    const std::vector<std::vector<std::string>> &Rows() const { return FRows; }

  private:
    std::vector<std::vector<std::string>> FRows;
};

} // namespace CarluneHistory
