// A single-line edit box that takes a text of any length. It measures and
// paints only the characters in view, so a text of megabytes costs no more
// to show, type into or paste than a short one.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;
class QStyleOptionFrame;

namespace Components {

class Edit : public QWidget {
    Q_OBJECT
  public:
    explicit Edit(QWidget *parent = nullptr);

    QString text() const { return FText; }
    // Replaces the text; the cursor goes to its end, nothing is selected.
    void setText(const QString &text);
    // Replaces the selection, or inserts at the cursor.
    void insert(const QString &text);

    int cursorPosition() const { return static_cast<int>(FCursor); }
    void setCursorPosition(int position);
    // The other end of the selection: the cursor's place when none.
    int anchorPosition() const { return static_cast<int>(FAnchor); }
    // Selects `length` characters from `start`, the cursor at the far end;
    // a negative length selects backwards.
    void setSelection(int start, int length);
    bool hasSelectedText() const { return FCursor != FAnchor; }
    QString selectedText() const;
    void selectAll();

    void cut();
    void copy() const;
    void paste();
    void deleteSelection();
    // Takes back the user's changes one by one; redo brings them back until
    // a new change is made.
    void undo();
    void redo();
    bool isUndoAvailable() const { return FDone > 0; }
    bool isRedoAvailable() const { return FDone < FHistory.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    void textChanged(const QString &text);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    friend class EditAccessible;

    struct Step {
        qsizetype Start;
        QString Removed;
        QString Inserted;
        qsizetype Cursor;  // before the change
        bool WithPrevious; // undone and redone with the step before
    };

    void ReplaceRange(qsizetype start, qsizetype end, const QString &text, bool typed = false);
    void Select(qsizetype anchor, qsizetype cursor);
    void DragSelection();
    void PlaceCursor(qsizetype anchor, qsizetype cursor);
    QRect CharacterRect(qsizetype offset) const;
    void PaintPreedit(QPainter &painter, const QString &shown, QPoint baseline, int cursorX,
                      int top);
    bool EditingKey(const QKeyEvent *event);
    bool ClipboardKey(const QKeyEvent *event);
    bool MovingKey(const QKeyEvent *event);
    bool WordKey(const QKeyEvent *event);
    void ShowMenu(const QPoint &globalPosition);
    void ReplaceText(qsizetype start, qsizetype length, const QString &inserted, qsizetype anchor,
                     qsizetype cursor);
    void DeleteTo(qsizetype position);
    void OfferSelection() const;
    void PasteSelectionAt(int x);
    void RestartBlink();
    void MoveCursor(qsizetype position, bool select);
    qsizetype NextPosition(qsizetype position) const;
    qsizetype PreviousPosition(qsizetype position) const;

    void InitStyleOption(QStyleOptionFrame &option) const;
    QRect TextArea() const;
    qsizetype Room() const;
    qsizetype ShownLength() const;
    QString ShownText() const;
    int Advance(qsizetype from, qsizetype to) const;
    qsizetype PositionAt(int x) const;
    qsizetype CharacterAt(int x) const;
    qsizetype ShownPositionReaching(int x, bool nearest) const;
    bool Fits(qsizetype from, qsizetype to) const;
    qsizetype FirstShownEndingAt(qsizetype last) const;
    void KeepCursorInView();

    QString FText;
    qsizetype FCursor = 0;
    qsizetype FAnchor = 0;
    qsizetype FFirstShown = 0;
    std::vector<Step> FHistory;
    std::size_t FDone = 0; // steps of FHistory in effect
    bool FTyping = false;  // the last step was typed and may grow
    bool FJoinNext = false; // the next step goes with the last one
    std::optional<QPoint> FDragFrom; // a press on the selection
    bool FDragging = false;          // the selection is being dragged
    qsizetype FDropCursor = -1;      // where a text dragged over would go
    QString FPreedit;      // what an input method is composing, not yet text
    qsizetype FPreeditCursor = 0; // within FPreedit; -1 hides the cursor
    QTimer FBlink{this};
    bool FCursorShown = true;
};

} // namespace Components
