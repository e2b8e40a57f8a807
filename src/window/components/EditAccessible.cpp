/*
 * Exposes an Edit box to Qt's accessibility bridge and reports its changes to it. NotifyEditChange
 * turns one EditChange record into bridge events in a fixed order: text removed, text inserted,
 * the new value, then the selection and the caret. EditAccessible answers queries by reading the
 * box's text, cursor and anchor through Box(). Every edit it is asked to make goes through
 * Edit::replace, so it is kept for undo like the user's own. A box has one selection, so only
 * selection index 0 is ever read or changed.
 */
#include "window/components/EditAccessible.h"

#include "window/components/Edit.h"

#include <algorithm>

namespace Components {

namespace {
void Send(QAccessibleEvent &&event) { QAccessible::updateAccessibility(&event); }
} // namespace

void NotifyEditChange(Edit *edit, const EditChange &change)
{
    // With no assistive technology listening, no event is built or sent.
    if (!QAccessible::isActive())
        return;
    const int start = static_cast<int>(change.Start);
    const bool textChanged = change.TextChanged();
    if (!change.Removed.isEmpty())
        Send(QAccessibleTextRemoveEvent(edit, start, change.Removed));
    if (!change.Inserted.isEmpty())
        Send(QAccessibleTextInsertEvent(edit, start, change.Inserted));
    // The value event carries the whole text as the change left it, and is sent only when the text
    // differs.
    if (textChanged)
        Send(QAccessibleValueChangeEvent(edit, change.Text));
    const qsizetype oldCursor = change.OldCursor;
    const qsizetype oldAnchor = change.OldAnchor;
    const qsizetype cursor = change.Cursor;
    const qsizetype anchor = change.Anchor;
    // A new text ends the selection of a box without the focus, which nobody
    // was working on: that is no change to tell.
    const bool selectionChanged =
        (oldCursor != oldAnchor || cursor != anchor) &&
        (std::minmax(oldCursor, oldAnchor) != std::minmax(cursor, anchor) || textChanged) &&
        !(textChanged && !edit->hasFocus() && cursor == anchor);
    // A pure caret move with nothing selected before or after fails the first test. A selection
    // whose ends only swap, say anchor 2 and cursor 5 becoming anchor 5 and cursor 2, fails the
    // second and sends only the caret event. Going from a caret at 3 to a selection from 1 to 4
    // compares (3,3) with (1,4) and sends the range 1 to 4.
    if (selectionChanged)
        Send(QAccessibleTextSelectionEvent(edit, static_cast<int>(std::min(cursor, anchor)),
                                           static_cast<int>(std::max(cursor, anchor))));
    // The caret event also follows any text change, since the characters around an unmoved caret
    // may differ.
    if (cursor != oldCursor || textChanged)
        Send(QAccessibleTextCursorEvent(edit, static_cast<int>(cursor)));
}

EditAccessible::EditAccessible(Edit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The widget is always the Edit given to the constructor, so the cast holds.
Edit *EditAccessible::Box() const { return static_cast<Edit *>(widget()); }

// The two text interfaces are implemented by this object itself, so it hands out its own bases.
void *EditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    state.multiLine = false;
    return state;
}

QString EditAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return Box()->text();
    return QAccessibleWidget::text(type);
}

void EditAccessible::setText(QAccessible::Text type, const QString &text)
{
    // Setting the value replaces the whole text through replace rather than setText, so an
    // assistive tool's change can be undone.
    if (type == QAccessible::Value)
        Box()->replace(0, characterCount(), text);
    else
        QAccessibleWidget::setText(type, text);
}

void EditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Without a selection, or for any index but 0, both offsets are left at 0.
    if (selectionIndex != 0 || !Box()->hasSelectedText())
        return;
    *startOffset = std::min(Box()->cursorPosition(), Box()->anchorPosition());
    *endOffset = std::max(Box()->cursorPosition(), Box()->anchorPosition());
}

int EditAccessible::selectionCount() const { return Box()->hasSelectedText() ? 1 : 0; }

// A box has one selection: a new one takes its place.
void EditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Box()->setCursorPosition(Box()->cursorPosition());
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The length is taken as end minus start, so reversed offsets select backwards: (7, 3) becomes
    // a length of -4.
    if (selectionIndex == 0)
        Box()->setSelection(startOffset, endOffset - startOffset);
}

int EditAccessible::cursorPosition() const { return Box()->cursorPosition(); }
void EditAccessible::setCursorPosition(int position) { Box()->setCursorPosition(position); }

QString EditAccessible::text(int startOffset, int endOffset) const
{
    const QString &all = Box()->text();
    // Offsets are clamped into the text, and a negative end means the end of the text. For a text
    // of 10, (4, -1) gives 6 characters from 4, and (8, 3) raises the end to 8 and gives nothing.
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    const qsizetype end =
        endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
}

int EditAccessible::characterCount() const { return static_cast<int>(Box()->text().size()); }

QRect EditAccessible::characterRect(int offset) const
{
    const QRect local = Box()->characterRect(offset);
    // A character out of view has an empty rect in the box; it gives a null rect here rather than
    // a misplaced one.
    return local.isEmpty() ? QRect() : QRect(Box()->mapToGlobal(local.topLeft()), local.size());
}

int EditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = Box()->mapFromGlobal(point);
    // Points outside the box give -1; points inside but past the text give the end of the text in
    // view.
    if (!Box()->rect().contains(local))
        return -1;
    return Box()->characterAt(local);
}

// Shows the end of the range, then its start: as much of it as fits.
void EditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Box()->setCursorPosition(endIndex);
    Box()->setCursorPosition(startIndex);
}

QString EditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text: no attribute varies along it.
    *startOffset = offset < 0 ? -1 : 0;
    *endOffset = offset < 0 ? -1 : characterCount();
    return {};
}

void EditAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting and inserting are both replaces, so each is one undo step.
    Box()->replace(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString &text)
{
    Box()->replace(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    Box()->replace(startOffset, endOffset, text);
}

} // namespace Components
