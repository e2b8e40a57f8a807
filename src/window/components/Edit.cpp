/*
 * Implements a one-line text box on a bare QWidget. FBuffer holds the text, cursor, selection and
 * undo steps, and records each change. Every edit goes through ShowAndTell, which takes those
 * changes, refreshes the shown part of the line, restarts the blink and repaints. Only then does
 * it report the changes to the accessibility bridge and as textChanged. FLine maps between
 * positions and x offsets within TextArea, and Line refreshes it before each use. FDrag is shared
 * by the mouse handlers, DragSelection and dropEvent. FComposition holds input-method text, kept
 * out of the buffer until it is committed.
 */
#include "window/components/Edit.h"

#include "qt-support/AccessibleFactory.h"
#include "window/components/EditAccessible.h"
#include "window/components/EditKeys.h"
#include "window/components/EditMenu.h"
#include "window/components/EditWords.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace Components {

namespace {

// The room that a line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
// Both margins are taken off the style's contents rectangle in TextArea and added back in
// sizeHint.
constexpr int VerticalMargin = 1;

} // namespace

Edit::Edit(QWidget *parent) : QWidget(parent)
{
    // Registers EditAccessible as the accessible interface for Edit objects.
    QtSupport::InstallAccessibility<Edit, EditAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute, Qt sends the box no input method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // Each tick flips the cursor's visibility; RestartBlink sets the interval and stops the timer.
    connect(&FBlink.Timer, &QTimer::timeout, this, [this] {
        FBlink.Shown = !FBlink.Shown;
        update();
    });
    // A change of the desktop's flash time takes effect at once.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            &Edit::RestartBlink);
}

// As a program sets it, the text cannot be undone.
void Edit::setText(const QString &text)
{
    FBuffer.SetText(text);
    ShowAndTell();
}

void Edit::insert(const QString &text)
{
    FBuffer.Insert(text);
    ShowAndTell();
}

void Edit::replace(int start, int end, const QString &text)
{
    FBuffer.Replace(start, end, text);
    ShowAndTell();
}

void Edit::setCursorPosition(int position) { MoveCursor(position, false); }

void Edit::setSelection(int start, int length)
{
    // The start is clamped to 0 through the text's length before the length is added.
    const qsizetype anchor = std::clamp<qsizetype>(start, 0, FBuffer.Text().size());
    FBuffer.Select(anchor, anchor + length);
    ShowAndTell();
}

void Edit::selectAll()
{
    FBuffer.Select(0, FBuffer.Text().size());
    ShowAndTell();
}

void Edit::MoveCursor(qsizetype position, bool select)
{
    FBuffer.MoveCursor(position, select);
    ShowAndTell();
}

void Edit::cut()
{
    // Copying comes first, while the selection still exists.
    copy();
    deleteSelection();
}

void Edit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void Edit::paste() { insert(QGuiApplication::clipboard()->text()); }

void Edit::deleteSelection()
{
    FBuffer.DeleteSelection();
    ShowAndTell();
}

void Edit::undo()
{
    FBuffer.Undo();
    ShowAndTell();
}

void Edit::redo()
{
    FBuffer.Redo();
    ShowAndTell();
}

void Edit::Show()
{
    Line().Follow(FBuffer.Text(), FBuffer.Cursor());
    RestartBlink();
    update();
}

// Each change is told as it was made: the accessibility bridge first, then
// the change signal for a new text.
void Edit::Tell(const std::vector<EditChange> &changes)
{
    for (const EditChange &change : changes) {
        NotifyEditChange(this, change);
        if (change.TextChanged())
            emit textChanged(change.Text);
    }
}

void Edit::ShowAndTell()
{
    const std::vector<EditChange> changes = FBuffer.TakeChanges();
    // When nothing changed, for example when the cursor moved to where it already was, there is no
    // repaint, no blink restart and no signal.
    if (changes.empty())
        return;
    Show();
    Tell(changes);
}

// On X11 a selected text is offered to other programs as the primary
// selection, which they paste with the middle button.
void Edit::OfferSelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && hasSelectedText())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void Edit::PasteSelectionAt(int x)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Where the platform has no primary selection, a middle click does nothing.
    if (!clipboard->supportsSelection())
        return;
    // x is in widget coordinates, so TextArea's left edge is taken off before the line maps it to
    // a position.
    MoveCursor(Line().PositionAt(FBuffer.Text(), x - TextArea().left()), false);
    insert(clipboard->text(QClipboard::Selection));
}

// The cursor shows at once wherever it goes, then blinks while the box has
// the focus, unless the desktop wants it steady.
void Edit::RestartBlink()
{
    FBlink.Shown = true;
    // The flash time is a full on-and-off cycle: 1000 ms toggles every 500 ms. A zero or negative
    // time keeps the cursor steady.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 0)
        FBlink.Timer.start(flashTime / 2);
    else
        FBlink.Timer.stop();
}

// The buffer's side decides what the key does; the box does the rest, which
// needs the desktop: the clipboard, the menu, the primary selection.
void Edit::keyPressEvent(QKeyEvent *event)
{
    // Keeping the selection and cursor from before the key lets OfferSelection run only when the
    // key made or moved a selection, as Shift+Right does.
    const bool hadSelection = hasSelectedText();
    const qsizetype cursor = FBuffer.Cursor();
    switch (EditKeys::Apply(FBuffer, *event)) {
    case EditKeys::Outcome::Ignored:
        // An ignored key goes on to the parent widget, as Qt does with any key that is not
        // accepted.
        event->ignore();
        return;
    case EditKeys::Outcome::Menu:
        // The menu opens below the text cursor's left edge, in screen coordinates.
        ShowMenu(mapToGlobal(inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft()));
        return;
    case EditKeys::Outcome::Copy:
        copy();
        break;
    case EditKeys::Outcome::Cut:
        cut();
        break;
    case EditKeys::Outcome::Paste:
        paste();
        break;
    case EditKeys::Outcome::Edited:
        break;
    }
    // Picks up what EditKeys::Apply changed itself; after Cut or Paste, those calls have already
    // taken their own changes.
    ShowAndTell();
    if (hasSelectedText() && (!hadSelection || FBuffer.Cursor() != cursor))
        OfferSelection();
}

// A press on the selection may start dragging it: where it ends decides.
void Edit::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const int x = position.x() - TextArea().left();
    // under is the index of the character under the pointer. A left press without Shift inside the
    // selection only arms a drag, and leaves the cursor in place until a move or the release
    // decides.
    const qsizetype under = Line().CharacterAt(FBuffer.Text(), x);
    FDrag.From.reset();
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        under >= FBuffer.SelectionStart() && under < FBuffer.SelectionEnd())
        FDrag.From = position;
    else if (event->button() == Qt::LeftButton)
        MoveCursor(Line().PositionAt(FBuffer.Text(), x), event->modifiers() & Qt::ShiftModifier);
    else if (event->button() == Qt::MiddleButton)
        PasteSelectionAt(position.x());
    else
        event->ignore();
}

void Edit::mouseMoveEvent(QMouseEvent *event)
{
    // Only a left-button move matters. Without an armed drag, it extends the selection to the
    // pointer. With one, it starts the drag once the pointer has moved startDragDistance, counted
    // as |dx| + |dy|.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint position = event->position().toPoint();
    if (!FDrag.From)
        MoveCursor(Line().PositionAt(FBuffer.Text(), position.x() - TextArea().left()), true);
    else if ((position - *FDrag.From).manhattanLength() >= QApplication::startDragDistance())
        DragSelection();
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (FDrag.From) // a click on the selection, not a drag
        MoveCursor(Line().PositionAt(FBuffer.Text(), FDrag.From->x() - TextArea().left()), false);
    FDrag.From.reset();
    // A selection made by dragging is offered to other programs when the button is released.
    OfferSelection();
}

// Moves the selection elsewhere, or copies it with Ctrl held; a move into
// this same box is made by its drop.
void Edit::DragSelection()
{
    FDrag.From.reset();
    // The range is saved before the drag runs, because a drop into this box changes the buffer
    // while exec blocks.
    const qsizetype start = FBuffer.SelectionStart();
    const qsizetype end = FBuffer.SelectionEnd();
    auto *dragged = new QMimeData;
    dragged->setText(selectedText());
    auto *drag = new QDrag(this);
    drag->setMimeData(dragged);
    FDrag.Dragging = true;
    // Dragging stays true unless this box's own drop clears it, so a move within this box is not
    // deleted a second time below.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (action == Qt::MoveAction && FDrag.Dragging)
        replace(static_cast<int>(start), static_cast<int>(end), QString());
    FDrag.Dragging = false;
}

void Edit::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying text are accepted; other drags get no drop here.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void Edit::dragMoveEvent(QDragMoveEvent *event)
{
    // DropCursor is where the text would go; paintEvent draws it as a 1-pixel bar.
    FDrag.DropCursor =
        Line().PositionAt(FBuffer.Text(), event->position().toPoint().x() - TextArea().left());
    update();
    event->acceptProposedAction();
}

void Edit::dragLeaveEvent(QDragLeaveEvent *)
{
    // -1 lies before any shown position, so no drop bar is drawn.
    FDrag.DropCursor = -1;
    update();
}

// The dropped text goes in at the drop point and is left selected. Moved
// within the box, it leaves its place in the same undo step.
void Edit::dropEvent(QDropEvent *event)
{
    FDrag.DropCursor = -1;
    const QString text = event->mimeData()->text();
    qsizetype at =
        Line().PositionAt(FBuffer.Text(), event->position().toPoint().x() - TextArea().left());
    const qsizetype start = FBuffer.SelectionStart();
    const qsizetype end = FBuffer.SelectionEnd();
    const bool moveHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moveHere) {
        FDrag.Dragging = false;
        // A drop inside the dragged range, ends included, leaves the text as it was.
        if (at >= start && at <= end) {
            event->acceptProposedAction();
            update();
            return;
        }
        FBuffer.Replace(start, end, QString());
        // Positions after the removed range move back by its length. With "abcdef", "bc" (1 to 3)
        // dropped at 5 leaves "adef" and at 3, giving "adebcf" with "bc" selected.
        if (at > end)
            at -= end - start;
        FBuffer.JoinNextToLast();
    }
    FBuffer.Replace(at, at, text);
    FBuffer.Select(at, at + text.size());
    ShowAndTell();
    event->acceptProposedAction();
    // The box takes the focus, so the dropped text shows selected in the active colours.
    setFocus(Qt::MouseFocusReason);
}

void Edit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A double click selects the word EditWords finds around the character under the pointer, and
    // offers it as the primary selection.
    const EditWords::Span word =
        EditWords::WordAt(FBuffer.Text(), characterAt(event->position().toPoint()));
    FBuffer.Select(word.Start, word.End);
    ShowAndTell();
    OfferSelection();
}

void Edit::contextMenuEvent(QContextMenuEvent *event) { ShowMenu(event->globalPos()); }

void Edit::ShowMenu(const QPoint &globalPosition) { CreateEditMenu(this)->popup(globalPosition); }

// Reached by the keyboard, the box selects its text, ready to be typed over.
void Edit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus gained by mouse or by program keeps the cursor and selection as they were.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        FBuffer.Select(0, FBuffer.Text().size());
        Show();
        // Qt tells of the box's focus once this returns: the selection is
        // told after it, so that a screen reader first hears the box.
        QMetaObject::invokeMethod(
            this, [this, changes = FBuffer.TakeChanges()] { Tell(changes); }, Qt::QueuedConnection);
    }
    // With the focus now held, the blink timer starts.
    RestartBlink();
    update();
}

void Edit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Without the focus, RestartBlink stops the timer, and the repaint shows the selection in the
    // inactive colours.
    RestartBlink();
    update();
}

void Edit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text area's width has changed, so the shown part of the line is worked out again around
    // the cursor.
    Line().Follow(FBuffer.Text(), FBuffer.Cursor());
}

void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        // Committed text enters the buffer as typing does; pre-edit text stays in FComposition and
        // is only drawn.
        FBuffer.Insert(event->commitString(), true);
        ShowAndTell();
    }
    FComposition.Text = event->preeditString();
    // The composition cursor defaults to the end of the pre-edit text. A Cursor attribute moves it
    // to the attribute's start, or hides it with -1 when the attribute's length is 0.
    FComposition.Cursor = FComposition.Text.size();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            FComposition.Cursor = attribute.length > 0 ? attribute.start : -1;
    update();
    event->accept();
}

QVariant Edit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const QRect area = TextArea();
        // A 1-pixel-wide rectangle at the cursor, as high as the text area; keyPressEvent also
        // places the menu from it.
        return QRect(area.left() + Line().X(FBuffer.Text(), FBuffer.Cursor()), area.top(), 1,
                     area.height());
    }
    case Qt::ImCursorPosition:
        return cursorPosition();
    case Qt::ImAnchorPosition:
        return anchorPosition();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

QRect Edit::characterRect(int position) const
{
    const QString &text = FBuffer.Text();
    const EditLine &line = Line();
    // Positions outside the shown part of the line give an empty rectangle.
    if (position < line.First() || position >= line.End(text))
        return {};
    const QRect area = TextArea();
    const int left = line.X(text, position);
    const int right = line.X(text, FBuffer.NextPosition(position));
    // At least 1 pixel wide, so even a zero-width character has a rectangle.
    return {area.left() + left, area.top(), std::max(right - left, 1), area.height()};
}

int Edit::characterAt(const QPoint &position) const
{
    return static_cast<int>(Line().CharacterAt(FBuffer.Text(), position.x() - TextArea().left()));
}

// Shared by TextArea, paintEvent and sizeHint, so the frame that is drawn, the text area and the
// size asked for all agree.
void Edit::InitStyleOption(QStyleOptionFrame &option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

QRect Edit::TextArea() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

EditLine &Edit::Line() const
{
    // Width and font are refreshed on every call, so the next mapping sees a resize or a font
    // change; FLine is changed even through this const method.
    FLine.SetArea(TextArea().width(), font(), this);
    return FLine;
}

void Edit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = TextArea();
    painter.setClipRect(area);
    const QFontMetrics metrics = fontMetrics();
    // Centres the font's height in the area, rounding up: an area 20 high with a font 15 high puts
    // the top 3 pixels down.
    const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
    const QPoint baseline(area.left(), top + metrics.ascent());
    const QString &text = FBuffer.Text();
    const EditLine &line = Line();
    const QTextLayout &layout = line.Layout(text);
    const auto xOf = [&](qsizetype position) { return area.left() + line.X(text, position); };
    const int cursorX = xOf(FBuffer.Cursor());
    // While text is being composed, PaintPreedit draws the line, and no selection or drop bar is
    // shown.
    if (!FComposition.Text.isEmpty()) {
        PaintPreedit(painter, layout.text(), baseline, cursorX, top);
        return;
    }
    // Without the focus the selection stays, in the inactive colours.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QList<QTextLayout::FormatRange> selections;
    // The selection is clamped to the shown part: with 2 to 30 selected and 5 to 20 shown, 5 to 20
    // is highlighted, at offset 0 from First.
    const qsizetype start = std::clamp(FBuffer.SelectionStart(), line.First(), line.End(text));
    const qsizetype end = std::clamp(FBuffer.SelectionEnd(), line.First(), line.End(text));
    if (start < end) {
        QTextCharFormat selected;
        selected.setBackground(palette().color(group, QPalette::Highlight));
        selected.setForeground(palette().color(group, QPalette::HighlightedText));
        selections.append(
            {static_cast<int>(start - line.First()), static_cast<int>(end - start), selected});
    }
    painter.setPen(palette().color(QPalette::Text));
    // Placed so that the line's baseline falls where the box's font puts it.
    layout.draw(&painter, QPointF(area.left(), baseline.y() - layout.lineAt(0).ascent()),
                selections);

    // The cursor shows only while the box has the focus, and only in the visible half of a blink.
    if (hasFocus() && FBlink.Shown)
        painter.fillRect(QRect(cursorX, top, 1, metrics.height()), palette().color(QPalette::Text));
    if (FDrag.DropCursor >= line.First() && FDrag.DropCursor <= line.End(text))
        painter.fillRect(QRect(xOf(FDrag.DropCursor), top, 1, metrics.height()),
                         palette().color(QPalette::Text));
}

// The text being composed stands at the cursor, underlined, the rest of the
// line moved aside; it is not part of the text until the input method
// commits it.
void Edit::PaintPreedit(QPainter &painter, const QString &shown, QPoint baseline, int cursorX,
                        int top)
{
    const QFontMetrics metrics = fontMetrics();
    // split is the cursor's place within the shown text: shown "abcd" from First 0, with cursor 2
    // and composed "xy", is drawn as "abxycd".
    const qsizetype split = FBuffer.Cursor() - FLine.First();
    const QString &composed = FComposition.Text;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(baseline, shown.left(split) + composed + shown.mid(split));
    const int width = metrics.horizontalAdvance(composed);
    const int underline = baseline.y() + metrics.underlinePos();
    // The underline spans exactly the width of the composed text.
    painter.drawLine(cursorX, underline, cursorX + width - 1, underline);
    if (hasFocus() && FComposition.Cursor >= 0) {
        const int x = cursorX + metrics.horizontalAdvance(composed.left(FComposition.Cursor));
        painter.fillRect(QRect(x, top, 1, metrics.height()), palette().color(QPalette::Text));
    }
}

QSize Edit::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Room for 17 'x' characters across and at least 14 pixels of height, plus the margins; the
    // style adds its frame around that.
    const QSize text(metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * VerticalMargin);
    QStyleOptionFrame option;
    InitStyleOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

// The minimum is a square as wide as the hinted height.
QSize Edit::minimumSizeHint() const { return {sizeHint().height(), sizeHint().height()}; }

} // namespace Components
