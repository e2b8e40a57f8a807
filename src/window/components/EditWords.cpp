/*
 * Sorts each character into spaces, letters or digits, and everything else, and finds word edges
 * by walking over runs of one kind. A move right leaves the run it is in, then the spaces after
 * it. A move left crosses the spaces before it, then one run. A word is the run around a position.
 */
#include "window/components/EditWords.h"

#include <algorithm>

namespace Components::EditWords {

namespace {

enum class Kind { Space, LetterOrDigit, Other };

Kind KindOf(QChar character)
{
    if (character.isSpace())
        return Kind::Space;
    return character.isLetterOrNumber() ? Kind::LetterOrDigit : Kind::Other;
}

// Walks to just past the run holding the character at `position`; the callers keep `position`
// below the text's size.
qsizetype RunEnd(const QString &text, qsizetype position)
{
    const Kind kind = KindOf(text[position]);
    while (position < text.size() && KindOf(text[position]) == kind)
        ++position;
    return position;
}

// The start of the run that ends at `position`.
qsizetype RunStart(const QString &text, qsizetype position)
{
    const Kind kind = KindOf(text[position - 1]);
    while (position > 0 && KindOf(text[position - 1]) == kind)
        --position;
    return position;
}

} // namespace

qsizetype NextWordStart(const QString &text, qsizetype position)
{
    if (position < text.size() && KindOf(text[position]) != Kind::Space)
        position = RunEnd(text, position);
    if (position < text.size() && KindOf(text[position]) == Kind::Space)
        position = RunEnd(text, position);
    return position;
}

qsizetype PreviousWordStart(const QString &text, qsizetype position)
{
    if (position > 0 && KindOf(text[position - 1]) == Kind::Space)
        position = RunStart(text, position);
    if (position > 0)
        position = RunStart(text, position);
    return position;
}

Span WordAt(const QString &text, qsizetype position)
{
    if (text.isEmpty())
        return {};
    // A position at or past the end takes the last character's run: in "ab cd" at 5 the position
    // becomes 4, and the span is 3 to 5.
    position = std::min(position, text.size() - 1);
    return {RunStart(text, position + 1), RunEnd(text, position)};
}

} // namespace Components::EditWords
