// A table of UTF-8 cells, written lined up for people or as CSV for scripts.
#pragma once

#include "history/Money.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneCheck {

using CarluneHistory::TFormat;

// `field` appended as one CSV field, separated by ";": as it is, or between
// double quotes, its own doubled, when it holds a ";", a quote or a line end
// (RFC 4180, section 2, rules 6 and 7, with ";" for the comma).
void AppendCsvField(std::string &line, std::string_view field);

class TTable {
  public:
    explicit TTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> row);
    // Text: columns padded to their widest cell, two spaces apart. Csv: cells
    // joined by ";", as the draw histories are, and quoted when needed.
    void Write(std::ostream &out, TFormat format) const;

  private:
    void WriteText(std::ostream &out) const;
    void WriteCsv(std::ostream &out) const;

    std::vector<std::vector<std::string>> FRows;
};

} // namespace CarluneCheck
