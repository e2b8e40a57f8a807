/*
 * Checks that the table pads text columns by characters rather than bytes, so "N°" and "¤" each
 * count as one, and that CSV joins every cell with semicolons, empty ones included.
 */
#include "check/Table.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace CarluneCheck;

namespace {

TEST(Table, LinesUpColumnsByCharactersAndJoinsCsvCells)
{
    TTable table({"N°", "Comb", "Rang"});
    table.AddRow({"1", "01 ¤02", "13"});
    table.AddRow({"34", "x", ""});

    std::ostringstream text, csv;
    table.Write(text, TFormat::Text);
    table.Write(csv, TFormat::Csv);
    EXPECT_EQ(text.str(), "N°  Comb    Rang\n"
                          "1   01 ¤02  13\n"
                          "34  x\n");
    EXPECT_EQ(csv.str(), "N°;Comb;Rang\n1;01 ¤02;13\n34;x;\n");
}

} // namespace
