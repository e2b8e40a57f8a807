#include "window/components/Edit.h"

#include "window/components/AccessibleFactory.h"
#include "window/components/EditAccessible.h"
#include "window/components/EditMenu.h"
#include "window/components/EditWords.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>

namespace Components {

namespace {

// The room that a line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

// Shown as spaces, as a line edit does, so that no font draws boxes for them.
bool ShownAsSpace(QChar character)
{
    return (character.unicode() < 0x20 && character != u'\t') ||
           character == QChar::LineSeparator || character == QChar::ParagraphSeparator ||
           character == QChar::ObjectReplacementCharacter;
}

} // namespace

Edit::Edit(QWidget *parent) : QWidget(parent)
{
    InstallAccessibility<Edit, EditAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    connect(&FBlink, &QTimer::timeout, this, [this] {
        FCursorShown = !FCursorShown;
        update();
    });
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            &Edit::RestartBlink);
}

// As a program sets it, the text cannot be undone.
void Edit::setText(const QString &text)
{
    ReplaceText(0, FText.size(), text, text.size(), text.size());
    FHistory.clear();
    FDone = 0;
}

void Edit::insert(const QString &text)
{
    const auto [start, end] = std::minmax(FCursor, FAnchor);
    ReplaceRange(start, end, text);
}

void Edit::setCursorPosition(int position)
{
    MoveCursor(std::clamp<qsizetype>(position, 0, FText.size()), false);
}

void Edit::setSelection(int start, int length)
{
    const qsizetype anchor = std::clamp<qsizetype>(start, 0, FText.size());
    Select(anchor, std::clamp<qsizetype>(anchor + length, 0, FText.size()));
}

QString Edit::selectedText() const
{
    const qsizetype start = std::min(FCursor, FAnchor);
    return FText.mid(start, std::max(FCursor, FAnchor) - start);
}

void Edit::selectAll() { Select(0, FText.size()); }

void Edit::cut()
{
    copy();
    deleteSelection();
}

void Edit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void Edit::paste() { insert(QGuiApplication::clipboard()->text()); }

// Each step keeps what it took out and put in, never the whole text, so a
// pasted text of megabytes costs its size once.
void Edit::undo()
{
    bool joined = true;
    while (FDone > 0 && joined) {
        const Step &step = FHistory[--FDone];
        joined = step.WithPrevious;
        ReplaceText(step.Start, step.Inserted.size(), step.Removed, step.Cursor, step.Cursor);
    }
}

void Edit::redo()
{
    do {
        if (FDone == FHistory.size())
            return;
        const Step &step = FHistory[FDone++];
        const qsizetype cursor = step.Start + step.Inserted.size();
        ReplaceText(step.Start, step.Removed.size(), step.Inserted, cursor, cursor);
    } while (FDone < FHistory.size() && FHistory[FDone].WithPrevious);
}

// A change by the user, kept for undo. Characters typed one after another
// make one step, as a word processor keeps them.
void Edit::ReplaceRange(qsizetype start, qsizetype end, const QString &text, bool typed)
{
    start = std::clamp<qsizetype>(start, 0, FText.size());
    end = std::clamp<qsizetype>(end, start, FText.size());
    Step step{start, FText.mid(start, end - start), text, FCursor, FJoinNext};
    FJoinNext = false;
    const qsizetype cursor = start + text.size();
    if (step.Removed == step.Inserted) {
        MoveCursor(cursor, false);
        return;
    }
    FHistory.resize(FDone);
    const bool joins = typed && FTyping && !FHistory.empty() && step.Removed.isEmpty() &&
                       FHistory.back().Start + FHistory.back().Inserted.size() == start;
    if (joins)
        FHistory.back().Inserted += text;
    else
        FHistory.push_back(std::move(step));
    FDone = FHistory.size();
    ReplaceText(start, end - start, text, cursor, cursor);
    FTyping = typed;
}

// The one place the text changes: `length` characters from `start` give
// way to `inserted`. Tells of a real change only.
void Edit::ReplaceText(qsizetype start, qsizetype length, const QString &inserted,
                       qsizetype anchor, qsizetype cursor)
{
    const QString removed = FText.mid(start, length);
    const qsizetype oldCursor = FCursor;
    const qsizetype oldAnchor = FAnchor;
    const bool changed = removed != inserted;
    // A whole new text is taken as it is, shared rather than copied.
    if (changed && start == 0 && length == FText.size())
        FText = inserted;
    else if (changed)
        FText = FText.left(start) + inserted + FText.mid(start + length);
    PlaceCursor(anchor, cursor);
    FTyping = false;
    NotifyEditChange(this, {start, changed ? removed : QString(), changed ? inserted : QString()},
                     oldCursor, oldAnchor);
    if (changed)
        emit textChanged(FText);
}

void Edit::deleteSelection()
{
    if (hasSelectedText())
        insert(QString());
}

// Deletes from the cursor to `position`, or the selection when there is one.
void Edit::DeleteTo(qsizetype position)
{
    if (hasSelectedText())
        deleteSelection();
    else
        ReplaceRange(std::min(FCursor, position), std::max(FCursor, position), QString());
}

void Edit::MoveCursor(qsizetype position, bool select)
{
    Select(select ? FAnchor : position, position);
}

void Edit::Select(qsizetype anchor, qsizetype cursor)
{
    const qsizetype oldCursor = FCursor;
    const qsizetype oldAnchor = FAnchor;
    PlaceCursor(anchor, cursor);
    FTyping = false;
    NotifyEditChange(this, {}, oldCursor, oldAnchor);
}

void Edit::PlaceCursor(qsizetype anchor, qsizetype cursor)
{
    FAnchor = anchor;
    FCursor = cursor;
    KeepCursorInView();
    RestartBlink();
    update();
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
    if (!clipboard->supportsSelection())
        return;
    MoveCursor(PositionAt(x), false);
    insert(clipboard->text(QClipboard::Selection));
}

// The cursor shows at once wherever it goes, then blinks while the box has
// the focus, unless the desktop wants it steady.
void Edit::RestartBlink()
{
    FCursorShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 0)
        FBlink.start(flashTime / 2);
    else
        FBlink.stop();
}

// A position never falls between the two halves of a surrogate pair.
qsizetype Edit::NextPosition(qsizetype position) const
{
    if (position >= FText.size())
        return position;
    ++position;
    if (position < FText.size() && FText[position].isLowSurrogate() &&
        FText[position - 1].isHighSurrogate())
        ++position;
    return position;
}

qsizetype Edit::PreviousPosition(qsizetype position) const
{
    if (position <= 0)
        return position;
    --position;
    if (position > 0 && FText[position].isLowSurrogate() && FText[position - 1].isHighSurrogate())
        --position;
    return position;
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    const bool hadSelection = hasSelectedText();
    const qsizetype cursor = FCursor;
    if (ClipboardKey(event) || EditingKey(event) || MovingKey(event) || WordKey(event)) {
        if (hasSelectedText() && (!hadSelection || FCursor != cursor))
            OfferSelection();
        return;
    }
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        ShowMenu(mapToGlobal(inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft()));
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed.front().isPrint()) {
        const auto [start, end] = std::minmax(FCursor, FAnchor);
        ReplaceRange(start, end, typed, true);
        return;
    }
    event->ignore();
}

// Ctrl+Insert, Shift+Delete and Shift+Insert work whatever the desktop's
// key scheme says.
bool Edit::ClipboardKey(const QKeyEvent *event)
{
    const QKeyCombination key = event->keyCombination();
    if (event->matches(QKeySequence::Copy) || key == (Qt::ControlModifier | Qt::Key_Insert))
        copy();
    else if (event->matches(QKeySequence::Cut) || key == (Qt::ShiftModifier | Qt::Key_Delete))
        cut();
    else if (event->matches(QKeySequence::Paste) || key == (Qt::ShiftModifier | Qt::Key_Insert))
        paste();
    else
        return false;
    return true;
}

bool Edit::EditingKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo) ||
             event->keyCombination() == (Qt::ControlModifier | Qt::Key_Y))
        redo();
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        DeleteTo(EditWords::PreviousWordStart(FText, FCursor));
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        DeleteTo(EditWords::NextWordStart(FText, FCursor));
    else if (event->key() == Qt::Key_Backspace)
        DeleteTo(PreviousPosition(FCursor));
    else if (event->matches(QKeySequence::Delete))
        DeleteTo(NextPosition(FCursor));
    else
        return false;
    return true;
}

bool Edit::MovingKey(const QKeyEvent *event)
{
    const qsizetype end = FText.size();
    if (event->matches(QKeySequence::MoveToPreviousChar))
        MoveCursor(hasSelectedText() ? std::min(FCursor, FAnchor) : PreviousPosition(FCursor),
                   false);
    else if (event->matches(QKeySequence::MoveToNextChar))
        MoveCursor(hasSelectedText() ? std::max(FCursor, FAnchor) : NextPosition(FCursor), false);
    else if (event->matches(QKeySequence::SelectPreviousChar))
        MoveCursor(PreviousPosition(FCursor), true);
    else if (event->matches(QKeySequence::SelectNextChar))
        MoveCursor(NextPosition(FCursor), true);
    else if (event->matches(QKeySequence::MoveToStartOfLine) ||
             event->matches(QKeySequence::MoveToStartOfDocument))
        MoveCursor(0, false);
    else if (event->matches(QKeySequence::MoveToEndOfLine) ||
             event->matches(QKeySequence::MoveToEndOfDocument))
        MoveCursor(end, false);
    else if (event->matches(QKeySequence::SelectStartOfLine) ||
             event->matches(QKeySequence::SelectStartOfDocument))
        MoveCursor(0, true);
    else if (event->matches(QKeySequence::SelectEndOfLine) ||
             event->matches(QKeySequence::SelectEndOfDocument))
        MoveCursor(end, true);
    else
        return false;
    return true;
}

bool Edit::WordKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::MoveToPreviousWord))
        MoveCursor(EditWords::PreviousWordStart(FText, FCursor), false);
    else if (event->matches(QKeySequence::MoveToNextWord))
        MoveCursor(EditWords::NextWordStart(FText, FCursor), false);
    else if (event->matches(QKeySequence::SelectPreviousWord))
        MoveCursor(EditWords::PreviousWordStart(FText, FCursor), true);
    else if (event->matches(QKeySequence::SelectNextWord))
        MoveCursor(EditWords::NextWordStart(FText, FCursor), true);
    else
        return false;
    return true;
}

// A press on the selection may start dragging it: where it ends decides.
void Edit::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    const auto [start, end] = std::minmax(FCursor, FAnchor);
    const qsizetype under = CharacterAt(x);
    FDragFrom.reset();
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        under >= start && under < end)
        FDragFrom = event->position().toPoint();
    else if (event->button() == Qt::LeftButton)
        MoveCursor(PositionAt(x), event->modifiers() & Qt::ShiftModifier);
    else if (event->button() == Qt::MiddleButton)
        PasteSelectionAt(x);
    else
        event->ignore();
}

void Edit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint position = event->position().toPoint();
    if (!FDragFrom)
        MoveCursor(PositionAt(position.x()), true);
    else if ((position - *FDragFrom).manhattanLength() >= QApplication::startDragDistance())
        DragSelection();
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (FDragFrom) // a click on the selection, not a drag
        MoveCursor(PositionAt(FDragFrom->x()), false);
    FDragFrom.reset();
    OfferSelection();
}

// Moves the selection elsewhere, or copies it with Ctrl held; a move into
// this same box is made by its drop.
void Edit::DragSelection()
{
    FDragFrom.reset();
    const auto [start, end] = std::minmax(FCursor, FAnchor);
    auto *dragged = new QMimeData;
    dragged->setText(selectedText());
    auto *drag = new QDrag(this);
    drag->setMimeData(dragged);
    FDragging = true;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (action == Qt::MoveAction && FDragging)
        ReplaceRange(start, end, QString());
    FDragging = false;
}

void Edit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void Edit::dragMoveEvent(QDragMoveEvent *event)
{
    FDropCursor = PositionAt(event->position().toPoint().x());
    update();
    event->acceptProposedAction();
}

void Edit::dragLeaveEvent(QDragLeaveEvent *)
{
    FDropCursor = -1;
    update();
}

// The dropped text goes in at the drop point and is left selected. Moved
// within the box, it leaves its place in the same undo step.
void Edit::dropEvent(QDropEvent *event)
{
    FDropCursor = -1;
    const QString text = event->mimeData()->text();
    qsizetype at = PositionAt(event->position().toPoint().x());
    const auto [start, end] = std::minmax(FCursor, FAnchor);
    const bool moveHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moveHere) {
        FDragging = false;
        if (at >= start && at <= end) {
            event->acceptProposedAction();
            update();
            return;
        }
        ReplaceRange(start, end, QString());
        if (at > end)
            at -= end - start;
        FJoinNext = true;
    }
    ReplaceRange(at, at, text);
    Select(at, at + text.size());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void Edit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const EditWords::Span word =
        EditWords::WordAt(FText, CharacterAt(event->position().toPoint().x()));
    Select(word.Start, word.End);
    OfferSelection();
}

void Edit::contextMenuEvent(QContextMenuEvent *event) { ShowMenu(event->globalPos()); }

void Edit::ShowMenu(const QPoint &globalPosition) { CreateEditMenu(this)->popup(globalPosition); }

// Reached by the keyboard, the box selects its text, ready to be typed over.
void Edit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        const qsizetype oldCursor = FCursor;
        const qsizetype oldAnchor = FAnchor;
        PlaceCursor(0, FText.size());
        FTyping = false;
        // Qt tells of the box's focus once this returns: the selection is
        // told after it, so that a screen reader first hears the box.
        QMetaObject::invokeMethod(
            this, [this, oldCursor, oldAnchor] { NotifyEditChange(this, {}, oldCursor, oldAnchor); },
            Qt::QueuedConnection);
    }
    RestartBlink();
    update();
}

void Edit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    RestartBlink();
    update();
}

void Edit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    KeepCursorInView();
}

void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        const auto [start, end] = std::minmax(FCursor, FAnchor);
        ReplaceRange(start, end, event->commitString(), true);
    }
    FPreedit = event->preeditString();
    FPreeditCursor = FPreedit.size();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            FPreeditCursor = attribute.length > 0 ? attribute.start : -1;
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
        return QRect(area.left() + Advance(FFirstShown, FCursor), area.top(), 1, area.height());
    }
    case Qt::ImCursorPosition:
        return static_cast<int>(FCursor);
    case Qt::ImAnchorPosition:
        return static_cast<int>(FAnchor);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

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

// Enough characters to fill the text area: every character that takes room
// takes at least a pixel.
qsizetype Edit::Room() const { return std::max(TextArea().width(), 0) + 1; }

qsizetype Edit::ShownLength() const
{
    qsizetype length = std::min(Room(), FText.size() - FFirstShown);
    if (length > 0 && FText[FFirstShown + length - 1].isHighSurrogate())
        --length;
    return length;
}

QString Edit::ShownText() const
{
    QString shown = FText.mid(FFirstShown, ShownLength());
    std::replace_if(shown.begin(), shown.end(), ShownAsSpace, QChar(u' '));
    return shown;
}

// The width of the shown characters from `from` to `to`.
int Edit::Advance(qsizetype from, qsizetype to) const
{
    QString part = FText.mid(from, to - from);
    std::replace_if(part.begin(), part.end(), ShownAsSpace, QChar(u' '));
    return fontMetrics().horizontalAdvance(part);
}

// The position nearest to `x` among the shown characters.
qsizetype Edit::PositionAt(int x) const { return ShownPositionReaching(x, true); }

// The position of the shown character under `x`.
qsizetype Edit::CharacterAt(int x) const { return ShownPositionReaching(x, false); }

// The first shown position whose character reaches past `x`: past its
// middle when `nearest`, past its right edge otherwise.
qsizetype Edit::ShownPositionReaching(int x, bool nearest) const
{
    const int offset = x - TextArea().left();
    const qsizetype last = FFirstShown + ShownLength();
    qsizetype position = FFirstShown;
    int left = 0;
    while (position < last) {
        const qsizetype next = NextPosition(position);
        const int right = Advance(FFirstShown, next);
        if (offset < (nearest ? (left + right) / 2 : right))
            break;
        position = next;
        left = right;
    }
    return position;
}

// In the box's coordinates; empty for a character out of view.
QRect Edit::CharacterRect(qsizetype offset) const
{
    if (offset < FFirstShown || offset >= FFirstShown + ShownLength())
        return {};
    const QRect area = TextArea();
    return {area.left() + Advance(FFirstShown, offset), area.top(),
            std::max(Advance(offset, NextPosition(offset)), 1), area.height()};
}

// Scrolls as little as it takes to show the cursor, and back as far as the
// area has room when the text ends short of its right edge.
void Edit::KeepCursorInView()
{
    FFirstShown = std::min({FFirstShown, FCursor, FText.size()});
    if (!Fits(FFirstShown, FCursor))
        FFirstShown = FirstShownEndingAt(FCursor);
    if (Fits(FFirstShown, FText.size()))
        FFirstShown = FirstShownEndingAt(FText.size());
}

// Whether the characters from `from` to `to` fit in the text area.
bool Edit::Fits(qsizetype from, qsizetype to) const
{
    return to - from < Room() && Advance(from, to) <= TextArea().width();
}

// The earliest first shown position that still shows `last`.
qsizetype Edit::FirstShownEndingAt(qsizetype last) const
{
    qsizetype first = last;
    while (first > 0 && Fits(PreviousPosition(first), last))
        first = PreviousPosition(first);
    return first;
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
    const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
    const QPoint baseline(area.left(), top + metrics.ascent());
    const QString shown = ShownText();
    const int cursorX = area.left() + metrics.horizontalAdvance(shown.left(FCursor - FFirstShown));
    if (!FPreedit.isEmpty()) {
        PaintPreedit(painter, shown, baseline, cursorX, top);
        return;
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(baseline, shown);

    // Without the focus the selection stays, in the inactive colours.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const qsizetype start =
        std::clamp(std::min(FCursor, FAnchor), FFirstShown, FFirstShown + shown.size());
    const qsizetype end =
        std::clamp(std::max(FCursor, FAnchor), FFirstShown, FFirstShown + shown.size());
    if (start < end) {
        const int left = area.left() + metrics.horizontalAdvance(shown.left(start - FFirstShown));
        const QString selected = shown.mid(start - FFirstShown, end - start);
        const QRect band(left, top, metrics.horizontalAdvance(selected), metrics.height());
        painter.fillRect(band, palette().color(group, QPalette::Highlight));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
        painter.drawText(QPoint(left, baseline.y()), selected);
    }
    if (hasFocus() && FCursorShown)
        painter.fillRect(QRect(cursorX, top, 1, metrics.height()), palette().color(QPalette::Text));
    if (FDropCursor >= FFirstShown && FDropCursor <= FFirstShown + shown.size()) {
        const int x = area.left() + metrics.horizontalAdvance(shown.left(FDropCursor - FFirstShown));
        painter.fillRect(QRect(x, top, 1, metrics.height()), palette().color(QPalette::Text));
    }
}

// The text being composed stands at the cursor, underlined, the rest of the
// line moved aside; it is not part of the text until the input method
// commits it.
void Edit::PaintPreedit(QPainter &painter, const QString &shown, QPoint baseline, int cursorX,
                        int top)
{
    const QFontMetrics metrics = fontMetrics();
    const qsizetype split = FCursor - FFirstShown;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(baseline, shown.left(split) + FPreedit + shown.mid(split));
    const int width = metrics.horizontalAdvance(FPreedit);
    const int underline = baseline.y() + metrics.underlinePos();
    painter.drawLine(cursorX, underline, cursorX + width - 1, underline);
    if (hasFocus() && FPreeditCursor >= 0) {
        const int x = cursorX + metrics.horizontalAdvance(FPreedit.left(FPreeditCursor));
        painter.fillRect(QRect(x, top, 1, metrics.height()), palette().color(QPalette::Text));
    }
}

QSize Edit::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * VerticalMargin);
    QStyleOptionFrame option;
    InitStyleOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize Edit::minimumSizeHint() const { return {sizeHint().height(), sizeHint().height()}; }

} // namespace Components
