// What an edit box edits, without the box: its text, the cursor and the
// selection, the undo history and the rules of typing. Every change is kept
// as a record, in order, until the box takes them to show and tell them.
#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace Components {

// One change of the text or of the selection: `Removed` gave way to
// `Inserted` at `Start` (both empty for a move of the cursor alone), and
// the cursor and the anchor stood at `OldCursor` and `OldAnchor` before.
// `Text`, `Cursor` and `Anchor` are as the change left them.
struct EditChange {
    qsizetype Start = 0;
    QString Removed;
    QString Inserted;
    qsizetype OldCursor = 0;
    qsizetype OldAnchor = 0;
    QString Text;
    qsizetype Cursor = 0;
    qsizetype Anchor = 0;

    bool TextChanged() const { return Removed != Inserted; }
};

class EditBuffer {
  public:
    const QString &Text() const { return FText; }
    // Replaces the text, which cannot be undone; the cursor goes to its end.
    void SetText(const QString &text);

    qsizetype Cursor() const { return FCursor; }
    // The other end of the selection: the cursor's place when none.
    qsizetype Anchor() const { return FAnchor; }
    qsizetype SelectionStart() const { return std::min(FCursor, FAnchor); }
    qsizetype SelectionEnd() const { return std::max(FCursor, FAnchor); }
    bool HasSelection() const { return FCursor != FAnchor; }
    QString SelectedText() const;

    // Positions are taken into the text.
    void Select(qsizetype anchor, qsizetype cursor);
    // To `position`, the anchor left where it is when `select`.
    void MoveCursor(qsizetype position, bool select);

    // A change by the user, kept for undo: the characters from `start` to
    // `end` give way to `text`, the cursor after it. Characters typed one
    // after another make one step, as a word processor keeps them.
    void Replace(qsizetype start, qsizetype end, const QString &text, bool typed = false);
    // Over the selection, or at the cursor.
    void Insert(const QString &text, bool typed = false);
    void DeleteSelection();
    // From the cursor to `position`, or the selection when there is one.
    void DeleteTo(qsizetype position);
    // The next change is undone and redone with the last one, as the two
    // halves of a move of text within the box.
    void JoinNextToLast() { FJoinNext = true; }

    // Takes back the user's changes one by one; redo brings them back until
    // a new change is made.
    void Undo();
    void Redo();
    bool IsUndoAvailable() const { return FDone > 0; }
    bool IsRedoAvailable() const { return FDone < FHistory.size(); }

    // A position never falls between the two halves of a surrogate pair.
    qsizetype NextPosition(qsizetype position) const;
    qsizetype PreviousPosition(qsizetype position) const;

    // The changes made since the last call, oldest first.
    std::vector<EditChange> TakeChanges();

  private:
    struct Step {
        qsizetype Start;
        QString Removed;
        QString Inserted;
        qsizetype Cursor;  // before the change
        bool WithPrevious; // undone and redone with the step before
    };

    void ReplaceText(qsizetype start, qsizetype length, const QString &inserted, qsizetype anchor,
                     qsizetype cursor);
    qsizetype Clamped(qsizetype position) const;

    QString FText;
    qsizetype FCursor = 0;
    qsizetype FAnchor = 0;
    std::vector<Step> FHistory;
    std::size_t FDone = 0;  // steps of FHistory in effect
    bool FTyping = false;   // the last step was typed and may grow
    bool FJoinNext = false; // the next step goes with the last one
    std::vector<EditChange> FChanges;
};

} // namespace Components
