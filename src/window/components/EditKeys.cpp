#include "window/components/EditKeys.h"

#include "window/components/EditBuffer.h"
#include "window/components/EditWords.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace Components::EditKeys {

namespace {

// Ctrl+Insert, Shift+Delete and Shift+Insert work whatever the desktop's
// key scheme says.
Outcome ClipboardKey(const QKeyEvent &event)
{
    const QKeyCombination key = event.keyCombination();
    if (event.matches(QKeySequence::Copy) || key == (Qt::ControlModifier | Qt::Key_Insert))
        return Outcome::Copy;
    if (event.matches(QKeySequence::Cut) || key == (Qt::ShiftModifier | Qt::Key_Delete))
        return Outcome::Cut;
    if (event.matches(QKeySequence::Paste) || key == (Qt::ShiftModifier | Qt::Key_Insert))
        return Outcome::Paste;
    return Outcome::Ignored;
}

// Where a key takes the cursor, worked out only for the key pressed: a word
// move may look through a long run of the text.
using Target = qsizetype (*)(const EditBuffer &);

qsizetype Start(const EditBuffer &) { return 0; }
qsizetype End(const EditBuffer &buffer) { return buffer.Text().size(); }
qsizetype PreviousChar(const EditBuffer &buffer)
{
    return buffer.PreviousPosition(buffer.Cursor());
}
qsizetype NextChar(const EditBuffer &buffer) { return buffer.NextPosition(buffer.Cursor()); }
qsizetype PreviousWord(const EditBuffer &buffer)
{
    return EditWords::PreviousWordStart(buffer.Text(), buffer.Cursor());
}
qsizetype NextWord(const EditBuffer &buffer)
{
    return EditWords::NextWordStart(buffer.Text(), buffer.Cursor());
}
// Left and Right without Shift close a selection at the end they point to.
qsizetype Left(const EditBuffer &buffer)
{
    return buffer.HasSelection() ? buffer.SelectionStart() : PreviousChar(buffer);
}
qsizetype Right(const EditBuffer &buffer)
{
    return buffer.HasSelection() ? buffer.SelectionEnd() : NextChar(buffer);
}

// The keys that move the cursor, the anchor left in place by those that
// select; the first one the event matches is taken.
struct Move {
    QKeySequence::StandardKey Key;
    Target To;
    bool Select;
};
constexpr Move Moves[] = {
    {QKeySequence::MoveToPreviousChar, Left, false},
    {QKeySequence::MoveToNextChar, Right, false},
    {QKeySequence::SelectPreviousChar, PreviousChar, true},
    {QKeySequence::SelectNextChar, NextChar, true},
    {QKeySequence::MoveToStartOfLine, Start, false},
    {QKeySequence::MoveToStartOfDocument, Start, false},
    {QKeySequence::MoveToEndOfLine, End, false},
    {QKeySequence::MoveToEndOfDocument, End, false},
    {QKeySequence::SelectStartOfLine, Start, true},
    {QKeySequence::SelectStartOfDocument, Start, true},
    {QKeySequence::SelectEndOfLine, End, true},
    {QKeySequence::SelectEndOfDocument, End, true},
    {QKeySequence::MoveToPreviousWord, PreviousWord, false},
    {QKeySequence::MoveToNextWord, NextWord, false},
    {QKeySequence::SelectPreviousWord, PreviousWord, true},
    {QKeySequence::SelectNextWord, NextWord, true},
};

// Backspace is taken with Shift too, once the keys above had their turn.
bool EditingKey(EditBuffer &buffer, const QKeyEvent &event)
{
    if (event.matches(QKeySequence::SelectAll))
        buffer.Select(0, End(buffer));
    else if (event.matches(QKeySequence::Undo))
        buffer.Undo();
    else if (event.matches(QKeySequence::Redo) ||
             event.keyCombination() == (Qt::ControlModifier | Qt::Key_Y))
        buffer.Redo();
    else if (event.matches(QKeySequence::DeleteStartOfWord))
        buffer.DeleteTo(PreviousWord(buffer));
    else if (event.matches(QKeySequence::DeleteEndOfWord))
        buffer.DeleteTo(NextWord(buffer));
    else if (event.key() == Qt::Key_Backspace)
        buffer.DeleteTo(PreviousChar(buffer));
    else if (event.matches(QKeySequence::Delete))
        buffer.DeleteTo(NextChar(buffer));
    else
        return false;
    return true;
}

bool MovingKey(EditBuffer &buffer, const QKeyEvent &event)
{
    for (const Move &move : Moves) {
        if (event.matches(move.Key)) {
            buffer.MoveCursor(move.To(buffer), move.Select);
            return true;
        }
    }
    return false;
}

// The menu key, and Shift+F10 as Windows has it for keyboards without one.
bool MenuKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

// A printable character typed without Ctrl or Meta goes in, over the
// selection; a command key's character does not.
bool TypingKey(EditBuffer &buffer, const QKeyEvent &event)
{
    const QString typed = event.text();
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command || typed.isEmpty() || !typed.front().isPrint())
        return false;
    buffer.Insert(typed, true);
    return true;
}

} // namespace

Outcome Apply(EditBuffer &buffer, const QKeyEvent &event)
{
    if (const Outcome clipboard = ClipboardKey(event); clipboard != Outcome::Ignored)
        return clipboard;
    if (EditingKey(buffer, event) || MovingKey(buffer, event))
        return Outcome::Edited;
    if (MenuKey(event))
        return Outcome::Menu;
    if (TypingKey(buffer, event))
        return Outcome::Edited;
    return Outcome::Ignored;
}

} // namespace Components::EditKeys
