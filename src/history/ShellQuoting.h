// Names and values from files and arguments, shown on one line: a control
// character never reaches the terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace CarluneHistory {

// `text` as it is when it holds only printable UTF-8; otherwise quoted as
// GNU ls quotes a file name (--quoting-style=shell-escape): in single quotes,
// each control character, C1 control or byte of no UTF-8 character written
// $'\n', $'\033', $'\302\233' outside them, so that a shell reads it back as
// the same bytes: "a\nb" is shown 'a'$'\n''b'.
std::string ShownOnOneLine(std::string_view text);

} // namespace CarluneHistory
