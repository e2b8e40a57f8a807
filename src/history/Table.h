// A table of UTF-8 cells, written lined up for people or as CSV for scripts;
// each cell keeps the fact it writes, for a window to sort, align and speak
// it by.
#pragma once

#include "core/SoftwareUtils.h"
#include "history/Money.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneHistory {

// What a rank, a year or a grid won when some of it had no payout.
inline constexpr std::string_view UnknownAmount = "inconnu";

// What a cell of a report holds.
enum class TCellKind : std::uint8_t {
    Text,   // a label, a name or a reason
    Number, // Value: a count, a year, a grid's number
    Amount, // Value: cents; Known false: "inconnu"
    Rank,   // Value: 1 to 13; 0: no prize, "-"
    Found,  // Found: the numbers and stars a rank asks for
    Date,   // Value: the day, as days since 1970-01-01
    Draw,   // Draw: a draw or a grid
    Line,   // Value: a line's number; Source: the text it was read from
    // Value: a figure with decimals (a chance, an expectation), in
    // billionths, to sort by; Known false: none, "-"
    Decimal,
};

// One cell: its kind, its value and its text as the table writes it.
struct TCell {
    TCellKind Kind = TCellKind::Text;
    std::int64_t Value = 0;
    bool Known = true;      // Amount only
    bool Named = false;     // Line only: more than the number, "name:12", "ligne 12"
    std::size_t Source = 0; // Line only
    SoftwareUtils::TFound Found{};
    SoftwareUtils::TCombination Draw{};
    std::string Text;

    static TCell Of(std::string text)
    {
        return {TCellKind::Text, 0, true, false, 0, {}, {}, std::move(text)};
    }
    static TCell Number(std::int64_t value, std::string text)
    {
        return {TCellKind::Number, value, true, false, 0, {}, {}, std::move(text)};
    }
    static TCell Number(std::uint64_t value);
    // "inconnu" when `cents` is nothing.
    static TCell Amount(std::optional<std::int64_t> cents, TFormat format);
    // `text` writes `value`; no figure when `value` is nothing.
    static TCell Decimal(std::optional<long double> value, std::string text);
};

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

    // A row of texts.
    void AddRow(std::vector<std::string> row);
    void AddCells(std::vector<TCell> row);
    // Text: columns padded to their widest cell, two spaces apart. Csv: cells
    // joined by ";", as the draw histories are, and quoted when needed.
    void Write(std::ostream &out, TFormat format) const;
    // The header first, then the rows, as given.
    const std::vector<std::vector<TCell>> &Rows() const { return FRows; }
    // The texts of row `row`, the header's for 0.
    std::vector<std::string> Texts(std::size_t row) const;

  private:
    std::vector<std::vector<TCell>> FRows;
};

} // namespace CarluneHistory
