// A single-line edit box that takes a text of any length: a thin widget
// over its buffer (the text, cursor, selection and undo) and its line (the
// characters in view, laid out), which it hands its events to and paints.
// It lays out and paints only the characters in view, so a text of
// megabytes costs no more to show, type into or paste than a short one.
#pragma once

#include "window/components/EditBuffer.h"
#include "window/components/EditLine.h"

#include <QPoint>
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

    QString text() const { return FBuffer.Text(); }
    // Replaces the text; the cursor goes to its end, nothing is selected.
    void setText(const QString &text);
    // Replaces the selection, or inserts at the cursor.
    void insert(const QString &text);
    // Replaces the characters from `start` to `end`, as the user does: kept
    // for undo.
    void replace(int start, int end, const QString &text);

    int cursorPosition() const { return static_cast<int>(FBuffer.Cursor()); }
    void setCursorPosition(int position);
    // The other end of the selection: the cursor's place when none.
    int anchorPosition() const { return static_cast<int>(FBuffer.Anchor()); }
    // Selects `length` characters from `start`, the cursor at the far end;
    // a negative length selects backwards.
    void setSelection(int start, int length);
    bool hasSelectedText() const { return FBuffer.HasSelection(); }
    QString selectedText() const { return FBuffer.SelectedText(); }
    void selectAll();

    // In the box's coordinates; empty for a character out of view.
    QRect characterRect(int position) const;
    // The character under a point of the box, or the end of the text in view.
    int characterAt(const QPoint &position) const;

    void cut();
    void copy() const;
    void paste();
    void deleteSelection();
    // Takes back the user's changes one by one; redo brings them back until
    // a new change is made.
    void undo();
    void redo();
    bool isUndoAvailable() const { return FBuffer.IsUndoAvailable(); }
    bool isRedoAvailable() const { return FBuffer.IsRedoAvailable(); }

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
    // Shows what the buffer did, then tells it.
    void Show();
    void Tell(const std::vector<EditChange> &changes);
    void ShowAndTell();
    void MoveCursor(qsizetype position, bool select);

    void DragSelection();
    void ShowMenu(const QPoint &globalPosition);
    void OfferSelection() const;
    void PasteSelectionAt(int x);
    void RestartBlink();

    void InitStyleOption(QStyleOptionFrame &option) const;
    QRect TextArea() const;
    // The line, set to the text area as it is now.
    EditLine &Line() const;
    void PaintPreedit(QPainter &painter, const QString &shown, QPoint baseline, int cursorX,
                      int top);

    EditBuffer FBuffer;
    mutable EditLine FLine;

    // A mouse gesture on the text: a press on the selection that may start
    // dragging it, a drag of it under way, and where a text dragged over
    // the box would go (-1 for nowhere).
    struct Drag {
        std::optional<QPoint> From;
        bool Dragging = false;
        qsizetype DropCursor = -1;
    } FDrag;

    // What an input method is composing, not yet text, and its cursor
    // within it (-1 hides it).
    struct Composition {
        QString Text;
        qsizetype Cursor = 0;
    } FComposition;

    // The cursor shows at once wherever it goes, then blinks.
    struct Blink {
        explicit Blink(QObject *owner) : Timer(owner) {}
        QTimer Timer;
        bool Shown = true;
    } FBlink{this};
};

} // namespace Components
