// Names and values shown on one line, quoted as GNU ls quotes file names.
#include "history/ShellQuoting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace CarluneHistory;

namespace {

// Each expected form is what `ls --quoting-style=shell-escape` printed for a
// file of that name in a UTF-8 locale (coreutils 9.1), but for the quote
// inside a quoted name, which ls writes '''it'\''s'$'\n' (the same bytes to
// a shell).
TEST(ShellQuoting, EscapesControlsAsLsDoes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.csv", "plain.csv"},
        {"tirages-été.csv", "tirages-été.csv"}, // printable UTF-8 is shown as it is
        {"a b;c'd\"$x", "a b;c'd\"$x"},         // no control: nothing to escape
        {"", ""},
        {"a\nb", "'a'$'\\n''b'"},
        {"\nb", "''$'\\n''b'"},
        {"a\n", "'a'$'\\n'"},
        {"\x1b[2J", "''$'\\033''[2J'"},
        {"\x1b]0;title\x07", "''$'\\033'']0;title'$'\\a'"},
        {"a\tb\"c", "'a'$'\\t''b\"c'"},
        {"x\x01y", "'x'$'\\001''y'"},
        {"\x01\x02", "''$'\\001\\002'"},
        {"\x7f", "''$'\\177'"},
        {"\xc2\x9b"
         "2J",
         "''$'\\302\\233''2J'"}, // C1 CSI, which some terminals obey
        {"\xff", "''$'\\377'"},  // no UTF-8 character
        {"\xc3", "''$'\\303'"},  // a character cut short
        {"é\n", "'é'$'\\n'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"a\r\n", "'a'$'\\r\\n'"},
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(ShownOnOneLine(text), shown) << shown;
        EXPECT_EQ(ShownOnOneLine(text).find_first_of("\n\r\x1b\x07"), std::string::npos) << shown;
    }
}

} // namespace
