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

void TTable::Write(std::ostream &out, TFormat format) const
{
    if (format == TFormat::Csv)
        WriteCsv(out);
    else
        WriteText(out);
}

void TTable::WriteText(std::ostream &out) const
{
    std::vector<std::size_t> widths;
    for (const auto &row : FRows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], Utf8Width(row[c]));
    }
    for (const auto &row : FRows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c != 0)
                line += "  ";
            line += row[c];
            line.append(widths[c] - Utf8Width(row[c]), ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

void TTable::WriteCsv(std::ostream &out) const
{
    std::string line;
    for (const auto &row : FRows) {
        line.clear();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c != 0)
                line += ';';
            AppendCsvField(line, row[c]);
        }
        out << line << '\n';
    }
}

} // namespace CarluneCheck
