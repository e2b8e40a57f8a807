// A table of UTF-8 cells, written lined up for people or as CSV for scripts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace CarluneCheck {

enum class TFormat { Text, Csv };

class TTable {
  public:
    explicit TTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> row);
    // Text: columns padded to their widest cell, two spaces apart. Csv: cells
    // joined by ";", as the draw histories are.
    void Write(std::ostream &out, TFormat format) const;

  private:
    void WriteText(std::ostream &out) const;
    void WriteCsv(std::ostream &out) const;

    std::vector<std::vector<std::string>> FRows;
};

} // namespace CarluneCheck
