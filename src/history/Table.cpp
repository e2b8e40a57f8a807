/*
 * Builds the cells and rows of a TTable and writes them out. Every row, header first, goes through
 * AppendRow, which pads each cell to its column's width for Text or joins the cells with
 * AppendCsvField for Csv. Write first measures widths over all rows, so a column is as wide as its
 * widest cell in any row. It then formats one row at a time into a single reused line buffer
 * before sending it to the stream.
 */
#include "history/Table.h"

#include "history/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CarluneHistory {

void AppendCsvField(std::string &line, std::string_view field)
{
    // A field with none of these four characters is written bare; one with any of them is quoted
    // whole, so `a"b` becomes `"a""b"`.
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

TCell TCell::Number(std::uint64_t value)
{
    // The text is written from the unsigned value itself, not from the converted Value.
    return Number(static_cast<std::int64_t>(value), std::to_string(value));
}

TCell TCell::Amount(std::optional<std::int64_t> cents, TFormat format)
{
    // Without cents the cell still sorts, with Value 0 and Known false, and its text is
    // UnknownAmount.
    TCell cell{TCellKind::Amount, cents.value_or(0), cents.has_value(), false, 0, {}, {}, {}};
    cell.Text = cents ? AmountText(*cents, format) : std::string(UnknownAmount);
    return cell;
}

TCell TCell::Decimal(std::optional<long double> value, std::string text)
{
    constexpr long double Scale = 1e9L;
    constexpr long double Most = 9e18L; // within std::int64_t
    // Billionths, clamped so llround stays within range: 0.25 becomes 250000000, and 1e12 (1e21
    // once scaled) is held at 9e18. No value gives Value 0.
    const long double scaled = value ? std::clamp(*value * Scale, -Most, Most) : 0;
    return {TCellKind::Decimal,
            static_cast<std::int64_t>(std::llround(scaled)),
            value.has_value(),
            false,
            0,
            {},
            {},
            std::move(text)};
}

TTable::TTable(std::vector<std::string> header) { AddRow(std::move(header)); }

void TTable::AddRow(std::vector<std::string> row)
{
    std::vector<TCell> cells;
    cells.reserve(row.size());
    for (std::string &text : row)
        cells.push_back(TCell::Of(std::move(text)));
    FRows.push_back(std::move(cells));
}

void TTable::AddCells(std::vector<TCell> row) { FRows.push_back(std::move(row)); }

std::vector<std::string> TTable::Texts(std::size_t row) const
{
    std::vector<std::string> texts;
    // at() throws std::out_of_range for a row past the last.
    for (const TCell &cell : FRows.at(row))
        texts.push_back(cell.Text);
    return texts;
}

void AppendRow(std::string &line, std::span<const std::string_view> cells,
               std::span<const std::size_t> widths, TFormat format)
{
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (format == TFormat::Csv) {
            if (c != 0)
                line += ';';
            AppendCsvField(line, cells[c]);
            continue;
        }
        if (c != 0)
            line += "  ";
        line += cells[c];
        // Only Text reaches here, and Csv is given no widths; a Text cell past the widths given is
        // left unpadded.
        if (c < widths.size())
            if (const std::size_t width = Utf8Width(cells[c]); width < widths[c])
                line.append(widths[c] - width, ' ');
    }
    if (format == TFormat::Text)
        line.erase(line.find_last_not_of(' ') + 1);
    line += '\n';
}

void TTable::Write(std::ostream &out, TFormat format) const
{
    std::vector<std::size_t> widths;
    if (format == TFormat::Text)
        for (const auto &row : FRows) {
            // Rows may differ in length: widths grows to the longest row, and each new column
            // starts at 0.
            widths.resize(std::max(widths.size(), row.size()), 0);
            for (std::size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], Utf8Width(row[c].Text));
        }
    std::string line;
    std::vector<std::string_view> cells;
    for (const auto &row : FRows) {
        cells.clear();
        for (const TCell &cell : row)
            cells.push_back(cell.Text);
        line.clear();
        AppendRow(line, cells, widths, format);
        out << line;
    }
}

} // namespace CarluneHistory
