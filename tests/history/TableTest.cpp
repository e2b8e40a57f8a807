/*
 * Checks the table writer. Text output pads each column to its widest cell, counted in characters
 * rather than bytes, and drops empty cells at the end of a row. CSV joins cells with ';' and
 * quotes those holding ';' or '"'. AppendRow is the single row writer both formats go through, and
 * it appends to a string the caller already holds.
 */
#include "history/Table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace CarluneHistory;

namespace {

TEST(Table, LinesUpColumnsByCharactersAndJoinsCsvCells)
{
    TTable table({"N°", "Comb", "Rang"});
    table.AddRow({"1", "01 ¤02", "13"});
    table.AddRow({"34", "x", ""});

    std::ostringstream text, csv;
    table.Write(text, TFormat::Text);
    table.Write(csv, TFormat::Csv);
    // "N°" is two characters but more bytes, so column one is two wide; each cell is padded to its
    // column's width plus two spaces ("1" gets three). The last row's empty cell is dropped, with
    // no padding after "x".
    EXPECT_EQ(text.str(), "N°  Comb    Rang\n"
                          "1   01 ¤02  13\n"
                          "34  x\n");
    EXPECT_EQ(csv.str(), "N°;Comb;Rang\n1;01 ¤02;13\n34;x;\n");
}

// The one row writer: set widths for the draws' rows, none for CSV.
TEST(Table, OneRowWriterPadsQuotesAndEndsEveryRow)
{
    struct Case {
        std::vector<std::string_view> cells;
        std::vector<std::size_t> widths;
        TFormat format;
        std::string row;
    };
    // A cell wider than its width still keeps a two-space gap ("wider  b"). Cells past the last
    // given width are treated as zero-wide. Empty cells at the end are dropped in text but kept as
    // empty fields in CSV.
    const std::vector<Case> cases = {
        {{"1", "¤02", "x"}, {3, 5, 2}, TFormat::Text, "1    ¤02    x\n"},
        {{"wider", "b"}, {2, 2}, TFormat::Text, "wider  b\n"},
        {{"a", "", ""}, {2, 2, 2}, TFormat::Text, "a\n"},
        {{"a", "b", "c"}, {4}, TFormat::Text, "a     b  c\n"},
        {{"a;b", "say \"hi\"", "x"}, {}, TFormat::Csv, "\"a;b\";\"say \"\"hi\"\"\";x\n"},
        {{"a", "", ""}, {}, TFormat::Csv, "a;;\n"},
    };
    for (const Case &c : cases) {
        // The row must be appended after "kept\n", leaving the earlier text as it was.
        std::string line = "kept\n";
        AppendRow(line, c.cells, c.widths, c.format);
        EXPECT_EQ(line, "kept\n" + c.row);
    }
}

} // namespace
