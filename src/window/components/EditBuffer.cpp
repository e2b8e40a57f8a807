/*
 * Holds the text, the cursor and the anchor, the undo history, and the records of change. Every
 * change of text or selection ends in ReplaceText or Select, each of which appends an EditChange
 * that TakeChanges later hands over. Replace is the path for the user's edits: it drops redo steps
 * past FDone, records a Step or grows the last typed one, then calls ReplaceText. Undo and Redo
 * replay Steps through ReplaceText directly, so they add no history. SetText also bypasses
 * history, and then clears it.
 */
#include "window/components/EditBuffer.h"

#include <algorithm>
#include <utility>

namespace Components {

void EditBuffer::SetText(const QString &text)
{
    // The cursor and the anchor both go to the end of the new text.
    ReplaceText(0, FText.size(), text, text.size(), text.size());
    FHistory.clear();
    FDone = 0;
}

QString EditBuffer::SelectedText() const
{
    return FText.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

qsizetype EditBuffer::Clamped(qsizetype position) const
{
    return std::clamp<qsizetype>(position, 0, FText.size());
}

void EditBuffer::Select(qsizetype anchor, qsizetype cursor)
{
    const qsizetype oldCursor = FCursor;
    const qsizetype oldAnchor = FAnchor;
    FAnchor = Clamped(anchor);
    FCursor = Clamped(cursor);
    FTyping = false;
    // A selection change is recorded with empty Removed and Inserted, so its TextChanged is false.
    FChanges.push_back({0, {}, {}, oldCursor, oldAnchor, FText, FCursor, FAnchor});
}

void EditBuffer::MoveCursor(qsizetype position, bool select)
{
    Select(select ? FAnchor : position, position);
}

void EditBuffer::Replace(qsizetype start, qsizetype end, const QString &text, bool typed)
{
    start = Clamped(start);
    // The end is kept at or after the start, so a reversed range becomes an insertion: on a text
    // of 5, (4, 2) becomes (4, 4).
    end = std::clamp<qsizetype>(end, start, FText.size());
    Step step{start, FText.mid(start, end - start), text, FCursor, FJoinNext};
    FJoinNext = false;
    const qsizetype cursor = start + text.size();
    // Putting back the same characters leaves nothing to undo; the cursor just goes after them. It
    // goes through Select, which ends typing, so the next typed character starts a new step.
    if (step.Removed == step.Inserted) {
        MoveCursor(cursor, false);
        return;
    }
    // A new change drops every undone step, so redo is lost.
    FHistory.resize(FDone);
    // Typed characters join only as pure insertions right after the last step's inserted text. For
    // example, "a" typed at 3 makes a step at 3; "b" typed at 4 meets 3 + 1 = 4 and grows it to
    // "ab", so one undo takes both.
    const bool joins = typed && FTyping && !FHistory.empty() && step.Removed.isEmpty() &&
                       FHistory.back().Start + FHistory.back().Inserted.size() == start;
    if (joins)
        FHistory.back().Inserted += text;
    else
        FHistory.push_back(std::move(step));
    FDone = FHistory.size();
    ReplaceText(start, end - start, text, cursor, cursor);
    // This must come after ReplaceText, which clears FTyping.
    FTyping = typed;
}

void EditBuffer::Insert(const QString &text, bool typed)
{
    Replace(SelectionStart(), SelectionEnd(), text, typed);
}

void EditBuffer::DeleteSelection()
{
    if (HasSelection())
        Insert(QString());
}

void EditBuffer::DeleteTo(qsizetype position)
{
    if (HasSelection())
        DeleteSelection();
    else
        Replace(std::min(FCursor, position), std::max(FCursor, position), QString());
}

// Each step keeps what it took out and put in, never the whole text, so a
// pasted text of megabytes costs its size once.
void EditBuffer::Undo()
{
    bool joined = true;
    // The last step done is undone, and so is each step before it while the step just undone is
    // marked as joined to it. The cursor goes back to where it was before each step.
    while (FDone > 0 && joined) {
        const Step &step = FHistory[--FDone];
        joined = step.WithPrevious;
        ReplaceText(step.Start, step.Inserted.size(), step.Removed, step.Cursor, step.Cursor);
    }
}

void EditBuffer::Redo()
{
    // One step is redone, then each following step marked as joined to it, with the cursor after
    // the inserted text.
    do {
        if (FDone == FHistory.size())
            return;
        const Step &step = FHistory[FDone++];
        const qsizetype cursor = step.Start + step.Inserted.size();
        ReplaceText(step.Start, step.Removed.size(), step.Inserted, cursor, cursor);
    } while (FDone < FHistory.size() && FHistory[FDone].WithPrevious);
}

// The one place the text changes: `length` characters from `start` give
// way to `inserted`.
void EditBuffer::ReplaceText(qsizetype start, qsizetype length, const QString &inserted,
                             qsizetype anchor, qsizetype cursor)
{
    const QString removed = FText.mid(start, length);
    const qsizetype oldCursor = FCursor;
    const qsizetype oldAnchor = FAnchor;
    // An unchanged text is not rebuilt, and its record keeps Removed and Inserted empty.
    const bool changed = removed != inserted;
    // A whole new text is taken as it is, shared rather than copied.
    if (changed && start == 0 && length == FText.size())
        FText = inserted;
    else if (changed)
        FText = FText.left(start) + inserted + FText.mid(start + length);
    FAnchor = anchor;
    FCursor = cursor;
    FTyping = false;
    FChanges.push_back({start, changed ? removed : QString(), changed ? inserted : QString(),
                        oldCursor, oldAnchor, FText, FCursor, FAnchor});
}

qsizetype EditBuffer::NextPosition(qsizetype position) const
{
    if (position >= FText.size())
        return position;
    ++position;
    // A pair is crossed as one: with a high half at 1 and a low half at 2, the next position after
    // 1 is 3, not 2.
    if (position < FText.size() && FText[position].isLowSurrogate() &&
        FText[position - 1].isHighSurrogate())
        ++position;
    return position;
}

qsizetype EditBuffer::PreviousPosition(qsizetype position) const
{
    if (position <= 0)
        return position;
    --position;
    // Going back from after a pair lands before its high half: from 3 it lands at 1, not 2.
    if (position > 0 && FText[position].isLowSurrogate() && FText[position - 1].isHighSurrogate())
        --position;
    return position;
}

// The records are handed over and an empty list takes their place.
std::vector<EditChange> EditBuffer::TakeChanges() { return std::exchange(FChanges, {}); }

} // namespace Components
