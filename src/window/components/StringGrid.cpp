#include "window/components/StringGrid.h"

#include "qt-support/AccessibleFactory.h"
#include "window/components/StringGridAccessible.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

#include <algorithm>

namespace Components {

namespace {
constexpr int LeastTracks = FixedTracks + 1;
constexpr int DefaultCount = 5;
constexpr int DefaultColWidth = 64;
constexpr int DefaultHeight = 18;
constexpr int TextIndent = 2;
} // namespace

QFont GridCanvas::Font() const { return FFont; }
QColor GridCanvas::BrushColor() const { return FBrushColor; }
QColor GridCanvas::TextColor() const { return FTextColor; }

void GridCanvas::FillRect(const QRect &rect)
{
    if (FPainter != nullptr) {
        FPainter->fillRect(rect, FBrushColor);
    }
}

void GridCanvas::DrawTextCentred(const QRect &rect, const QString &text)
{
    if (FPainter == nullptr) {
        return;
    }
    // The advance counts spaces at both ends, which centring by a text layout
    // would drop at the end of the line.
    const QFontMetrics metrics(FFont, FPainter->device());
    const int left = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
    const int top = rect.top() + (rect.height() - metrics.height()) / 2;
    FPainter->save();
    FPainter->setClipRect(rect, Qt::IntersectClip);
    FPainter->setFont(FFont);
    FPainter->setPen(FTextColor);
    FPainter->drawText(QPoint(left, top + metrics.ascent()), text);
    FPainter->restore();
}

GridCanvas::Painting::Painting(GridCanvas &canvas, QPainter *painter, const QFont &font,
                               const QColor &brush, const QColor &text)
    : FCanvas(canvas)
{
    FCanvas.FPainter = painter;
    FCanvas.FFont = font;
    FCanvas.FBrushColor = brush;
    FCanvas.FTextColor = text;
}

// The font and colours stay as the last cell had them.
GridCanvas::Painting::~Painting() { FCanvas.FPainter = nullptr; }

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent),
      FGeometry(DefaultCount, DefaultColWidth, DefaultCount, DefaultHeight)
{
    QtSupport::InstallAccessibility<StringGrid, StringGridAccessible>();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(1);
        bar->setTracking(true);
    }
    UpdateScrollBars();
}

int StringGrid::ColCount() const { return FGeometry.ColCount(); }

void StringGrid::SetColCount(int count)
{
    FGeometry.SetColCount(std::max(count, LeastTracks), DefaultColWidth);
    FReadCol = std::min(FReadCol, ColCount() - 1);
    TracksChanged();
}

int StringGrid::RowCount() const { return FGeometry.RowCount(); }

void StringGrid::SetRowCount(int count)
{
    FGeometry.SetRowCount(std::max(count, LeastTracks));
    if (FRow >= RowCount()) {
        bool canSelect = true;
        emit selectCell(this, Col(), RowCount() - 1, canSelect);
        FRow = RowCount() - 1;
        NotifyCurrentRowMoved(this);
    }
    TracksChanged();
}

int StringGrid::FixedCols() const { return FixedTracks; }
int StringGrid::FixedRows() const { return FixedTracks; }
int StringGrid::Row() const { return FRow; }
void StringGrid::SetRow(int row) { TryMoveTo(Col(), row); }
int StringGrid::Col() const { return FixedTracks; }

QString StringGrid::Cell(int col, int row) const { return FCells.Text(col, row, Qt::DisplayRole); }

void StringGrid::SetCell(int col, int row, const QString &text)
{
    if (!FCells.SetText(col, row, Qt::DisplayRole, text))
        return;
    viewport()->update(CellRect(col, row));
    NotifyCellTextChanged(this, col, row);
}

QString StringGrid::SpokenCell(int col, int row) const
{
    return FCells.Text(col, row, Qt::AccessibleTextRole);
}

void StringGrid::SetSpokenCell(int col, int row, const QString &text)
{
    if (FCells.SetText(col, row, Qt::AccessibleTextRole, text))
        NotifyCellTextChanged(this, col, row);
}

QString StringGrid::AccessibleName(int col, int row) const
{
    return FCells.AccessibleName(col, row);
}

QString StringGrid::RowNote(int row) const { return FCells.RowNote(row); }

void StringGrid::SetRowNote(int row, const QString &note)
{
    if (FCells.SetRowNote(row, note))
        NotifyRowNoteChanged(this, row);
}

int StringGrid::ColWidth(int col) const { return FGeometry.ColWidth(col); }

void StringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    FGeometry.SetColWidth(col, width);
    TracksChanged();
}

int StringGrid::DefaultRowHeight() const { return FGeometry.RowHeight(); }

void StringGrid::SetDefaultRowHeight(int height)
{
    FGeometry.SetRowHeight(std::max(height, 1));
    TracksChanged();
}

void StringGrid::TracksChanged()
{
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::GridLineWidth() const { return GridGeometry::LineWidth; }
int StringGrid::ClientWidth() const { return ClientSize().width(); }
int StringGrid::ClientHeight() const { return ClientSize().height(); }
GridCanvas &StringGrid::Canvas() { return FCanvas; }

QRect StringGrid::CellRect(int col, int row) const { return View().CellRect(col, row); }

bool StringGrid::CellAt(const QPoint &position, int &col, int &row) const
{
    return View().CellAt(position, col, row);
}

const GridView &StringGrid::View() const
{
    return FGeometry.View(ClientSize(), FirstCol(), TopRow());
}

int StringGrid::FirstCol() const { return horizontalScrollBar()->value() + FixedTracks; }
int StringGrid::TopRow() const { return verticalScrollBar()->value() + FixedTracks; }

QSize StringGrid::ClientSize() const
{
    return FGeometry.ClientSize(
        contentsRect().size(),
        QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()));
}

void StringGrid::UpdateScrollBars()
{
    const QSize client = ClientSize();
    const GridAxis columns = FGeometry.Columns(FirstCol());
    const GridAxis rows = FGeometry.Rows(TopRow());
    horizontalScrollBar()->setRange(0, columns.LastFirst(client.width()) - FixedTracks);
    horizontalScrollBar()->setPageStep(columns.WholeInView(client.width()));
    verticalScrollBar()->setRange(0, rows.LastFirst(client.height()) - FixedTracks);
    verticalScrollBar()->setPageStep(rows.WholeInView(client.height()));
    setHorizontalScrollBarPolicy(
        client.height() < contentsRect().height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(client.width() < contentsRect().width() ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
}

bool StringGrid::TryMoveTo(int col, int row)
{
    if (row == FRow || row < FixedTracks || row >= RowCount()) {
        return false;
    }
    bool canSelect = true;
    emit selectCell(this, col, row, canSelect);
    // The handler may have shrunk the grid under the row it was asked about.
    if (!canSelect || row >= RowCount()) {
        return false;
    }
    FRow = row;
    ScrollRowIntoView(row);
    viewport()->update();
    NotifyCurrentRowMoved(this);
    return true;
}

void StringGrid::ScrollRowIntoView(int row)
{
    const int top = TopRow();
    const int wanted =
        row < top ? row : std::max(top, FGeometry.Rows(top).FirstShowing(row, ClientHeight()));
    verticalScrollBar()->setValue(wanted - FixedTracks);
}

// Fixed cells take no part in the selection.
void StringGrid::MoveToCellAt(const QPoint &position)
{
    int col = 0;
    int row = 0;
    if (CellAt(position, col, row) && col >= FixedTracks && row >= FixedTracks) {
        TryMoveTo(col, row);
    }
}

int StringGrid::PageRows() const { return FGeometry.Rows(TopRow()).WholeInView(ClientHeight()); }

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        MoveToCellAt(event->position().toPoint());
    }
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        MoveToCellAt(event->position().toPoint());
    }
}

// The press and the moves select; the release ends the gesture.
void StringGrid::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const int last = RowCount() - 1;
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        target = FRow - 1;
        break;
    case Qt::Key_Down:
        target = FRow + 1;
        break;
    case Qt::Key_PageUp:
        target = FRow - PageRows();
        break;
    case Qt::Key_PageDown:
        target = FRow + PageRows();
        break;
    case Qt::Key_Home:
        target = FixedTracks;
        break;
    case Qt::Key_End:
        target = last;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        MoveReadCol(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    TryMoveTo(Col(), std::clamp(target, FixedTracks, last));
    event->accept();
}

void StringGrid::MoveReadCol(int step)
{
    const int col = std::clamp(FReadCol + step, 0, ColCount() - 1);
    if (col == FReadCol)
        return;
    FReadCol = col;
    NotifyFocus(this);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Qt tells of the grid's own focus once this returns; the current row's
    // cell, where a screen reader should land, must be told after it.
    QMetaObject::invokeMethod(
        this, [this] { NotifyFocus(this); }, Qt::QueuedConnection);
}

void StringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void StringGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        UpdateScrollBars();
    }
    viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QSize client = viewport()->size();
    // A copy: a draw-cell handler that asks for a cell's place may lay the
    // grid out for another size.
    const GridView view = FGeometry.View(client, FirstCol(), TopRow());
    const QRect grid(QPoint(0, 0), view.Extent());
    painter.fillRect(grid, Colour(QPalette::Mid));
    for (const GridTrack &row : view.Rows) {
        for (const GridTrack &column : view.Columns) {
            const QRect cell(column.Start, row.Start, column.Size, row.Size);
            if (cell.intersects(event->rect())) {
                PaintCell(painter, column.Index, row.Index, cell);
            }
        }
    }
    const QColor window = Colour(QPalette::Base);
    painter.fillRect(QRect(grid.width(), 0, client.width() - grid.width(), client.height()),
                     window);
    painter.fillRect(QRect(0, grid.height(), grid.width(), client.height() - grid.height()),
                     window);
    if (hasFocus()) {
        PaintFocusFrame(painter, view);
    }
}

void StringGrid::PaintCell(QPainter &painter, int col, int row, const QRect &rect)
{
    const bool fixed = col < FixedTracks || row < FixedTracks;
    const bool selected = !fixed && row == FRow;
    GridDrawStates state;
    state.setFlag(GridDrawState::Fixed, fixed);
    state.setFlag(GridDrawState::Selected, selected);
    state.setFlag(GridDrawState::Focused, selected && col == Col() && hasFocus());
    const QColor brush = Colour(fixed      ? QPalette::Button
                                : selected ? QPalette::Highlight
                                           : QPalette::Base);
    const QColor text = Colour(selected ? QPalette::HighlightedText : QPalette::Text);

    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, brush);
    painter.setFont(font());
    painter.setPen(text);
    painter.drawText(rect.topLeft() +
                         QPoint(TextIndent, TextIndent + painter.fontMetrics().ascent()),
                     Cell(col, row));
    {
        const GridCanvas::Painting painting(FCanvas, &painter, font(), brush, text);
        emit drawCell(this, col, row, rect, state);
    }
    if (fixed) {
        qDrawShadePanel(&painter, rect, palette(), false, GridGeometry::LineWidth);
    }
    painter.restore();
}

void StringGrid::PaintFocusFrame(QPainter &painter, const GridView &view)
{
    const auto &columns = view.Columns;
    const auto row = std::find_if(view.Rows.begin(), view.Rows.end(),
                                  [this](const GridTrack &track) { return track.Index == FRow; });
    const auto first = std::find_if(columns.begin(), columns.end(), [](const GridTrack &column) {
        return column.Index >= FixedTracks;
    });
    if (row == view.Rows.end() || first == columns.end()) {
        return;
    }
    const int right = columns.back().Start + columns.back().Size;
    const QRect frame(first->Start, row->Start, right - first->Start, row->Size);
    painter.setPen(QPen(Colour(QPalette::HighlightedText), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

QColor StringGrid::Colour(QPalette::ColorRole role) const
{
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

} // namespace Components
