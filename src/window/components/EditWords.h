// Words as an edit box sees them: runs of letters and digits, runs of other
// visible characters, and the spaces between them. Each routine looks only
// at the characters around the position it is given.
#pragma once

#include <QString>

namespace Components::EditWords {

// Where a word move to the right lands: past the word at `position`, then
// past the spaces after it.
qsizetype NextWordStart(const QString &text, qsizetype position);
// Where a word move to the left lands: back over the spaces before
// `position`, then to the start of the word before them.
qsizetype PreviousWordStart(const QString &text, qsizetype position);

struct Span {
    qsizetype Start = 0;
    qsizetype End = 0;
};
// The run of characters of one kind that holds the character at `position`.
Span WordAt(const QString &text, qsizetype position);

} // namespace Components::EditWords
