#include "check/Table.h"

#include "history/Utf8.h"

#include <algorithm>

namespace CarluneCheck {

using namespace CarluneHistory;

void AppendCsvField(std::string &line, std::string_view field)
{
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

TTable::TTable(std::vector<std::string> header) { FRows.push_back(std::move(header)); }

void TTable::AddRow(std::vector<std::string> row) { FRows.push_back(std::move(row)); }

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
            widths.resize(std::max(widths.size(), row.size()), 0);
            for (std::size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], Utf8Width(row[c]));
        }
    std::string line;
    std::vector<std::string_view> cells;
    for (const auto &row : FRows) {
        cells.assign(row.begin(), row.end());
        line.clear();
        AppendRow(line, cells, widths, format);
        out << line;
    }
}

} // namespace CarluneCheck
