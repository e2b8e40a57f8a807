#include "window/components/StringGrid.h"

#include "window/components/AccessibleFactory.h"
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
constexpr int FixedTracks = 1;
constexpr int LeastTracks = FixedTracks + 1;
constexpr int DefaultCount = 5;
constexpr int DefaultColWidth = 64;
constexpr int LineWidth = 1;
constexpr int TextIndent = 2;

const GridTrack *TrackAt(const std::vector<GridTrack> &tracks, int position)
{
    const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const GridTrack &track) {
        return position >= track.Start && position < track.Start + track.Size;
    });
    return found == tracks.end() ? nullptr : &*found;
}

const GridTrack *TrackOf(const std::vector<GridTrack> &tracks, int index)
{
    const auto found = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const GridTrack &track) { return track.Index == index; });
    return found == tracks.end() ? nullptr : &*found;
}

int EndOf(const std::vector<GridTrack> &tracks)
{
    return tracks.empty() ? 0 : tracks.back().Start + tracks.back().Size + LineWidth;
}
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

void GridCanvas::Begin(QPainter *painter, const QFont &font, const QColor &brush,
                       const QColor &text)
{
    FPainter = painter;
    FFont = font;
    FBrushColor = brush;
    FTextColor = text;
}

void GridCanvas::End() { FPainter = nullptr; }

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent), FColWidths(DefaultCount, DefaultColWidth),
      FRowCount(DefaultCount)
{
    InstallAccessibility<StringGrid, StringGridAccessible>();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(1);
        bar->setTracking(true);
    }
    UpdateScrollBars();
}

int StringGrid::ColCount() const { return static_cast<int>(FColWidths.size()); }

void StringGrid::SetColCount(int count)
{
    FColWidths.resize(static_cast<std::size_t>(std::max(count, LeastTracks)), DefaultColWidth);
    FReadCol = std::min(FReadCol, ColCount() - 1);
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::RowCount() const { return FRowCount; }

void StringGrid::SetRowCount(int count)
{
    FRowCount = std::max(count, LeastTracks);
    if (FRow >= FRowCount) {
        bool canSelect = true;
        emit selectCell(this, Col(), FRowCount - 1, canSelect);
        FRow = FRowCount - 1;
        NotifyCurrentRowMoved(this);
    }
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::FixedCols() const { return FixedTracks; }
int StringGrid::FixedRows() const { return FixedTracks; }
int StringGrid::Row() const { return FRow; }
void StringGrid::SetRow(int row) { TryMoveTo(Col(), row); }
int StringGrid::Col() const { return FixedTracks; }

QString StringGrid::Cell(int col, int row) const
{
    const auto found = FCells.find({col, row});
    return found == FCells.end() ? QString() : found->second;
}

void StringGrid::SetCell(int col, int row, const QString &text)
{
    if (text == Cell(col, row)) {
        return;
    }
    if (text.isEmpty()) {
        FCells.erase({col, row});
    } else {
        FCells[{col, row}] = text;
    }
    FSpokenCells.erase({col, row});
    viewport()->update(CellRect(col, row));
    NotifyCellTextChanged(this, col, row);
}

namespace {
// Keeps `text` under `key`, or forgets the key for an empty text; tells
// whether anything changed.
template <typename Key>
bool Keep(std::map<Key, QString> &texts, const Key &key, const QString &text)
{
    const auto found = texts.find(key);
    if (found == texts.end() ? text.isEmpty() : found->second == text)
        return false;
    if (text.isEmpty())
        texts.erase(found);
    else
        texts[key] = text;
    return true;
}

template <typename Key> QString Kept(const std::map<Key, QString> &texts, const Key &key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? QString() : found->second;
}
} // namespace

QString StringGrid::SpokenCell(int col, int row) const { return Kept(FSpokenCells, std::pair(col, row)); }

void StringGrid::SetSpokenCell(int col, int row, const QString &text)
{
    if (Keep(FSpokenCells, std::pair(col, row), text))
        NotifyCellTextChanged(this, col, row);
}

QString StringGrid::RowNote(int row) const { return Kept(FRowNotes, row); }

void StringGrid::SetRowNote(int row, const QString &note)
{
    if (Keep(FRowNotes, row, note))
        NotifyRowNoteChanged(this, row);
}

int StringGrid::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? FColWidths[static_cast<std::size_t>(col)] : 0;
}

void StringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount()) {
        return;
    }
    FColWidths[static_cast<std::size_t>(col)] = width;
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::DefaultRowHeight() const { return FDefaultRowHeight; }

void StringGrid::SetDefaultRowHeight(int height)
{
    FDefaultRowHeight = std::max(height, 1);
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::GridLineWidth() const { return LineWidth; }
int StringGrid::ClientWidth() const { return ClientSize().width(); }
int StringGrid::ClientHeight() const { return ClientSize().height(); }
GridCanvas &StringGrid::Canvas() { return FCanvas; }

QRect StringGrid::CellRect(int col, int row) const
{
    const QSize client = ClientSize();
    const auto columns = Columns().Visible(client.width());
    const auto rows = Rows().Visible(client.height());
    const GridTrack *column = TrackOf(columns, col);
    const GridTrack *line = TrackOf(rows, row);
    if (column == nullptr || line == nullptr) {
        return {};
    }
    return {column->Start, line->Start, column->Size, line->Size};
}

GridAxis StringGrid::Columns() const
{
    return {ColCount(), horizontalScrollBar()->value() + FixedTracks, LineWidth,
            [this](int col) { return ColWidth(col); }};
}

GridAxis StringGrid::Rows() const
{
    return {FRowCount, TopRow(), LineWidth, [this](int) { return FDefaultRowHeight; }};
}

int StringGrid::TopRow() const { return verticalScrollBar()->value() + FixedTracks; }

// Works the scroll bars out from the sizes rather than reading the viewport,
// which the scroll area lays out only later: a caller that adds rows reads
// the width left beside the new vertical bar at once.
QSize StringGrid::ClientSize() const
{
    const QSize inside = contentsRect().size();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const GridAxis columns = Columns();
    const GridAxis rows = Rows();
    bool vertical = false;
    bool horizontal = false;
    for (;;) {
        const QSize client(inside.width() - (vertical ? barWidth : 0),
                           inside.height() - (horizontal ? barHeight : 0));
        const bool needVertical = !rows.Fits(client.height());
        const bool needHorizontal = !columns.Fits(client.width());
        if (needVertical == vertical && needHorizontal == horizontal) {
            return client;
        }
        vertical = needVertical;
        horizontal = needHorizontal;
    }
}

void StringGrid::UpdateScrollBars()
{
    const QSize client = ClientSize();
    const GridAxis columns = Columns();
    const GridAxis rows = Rows();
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
    if (row == FRow || row < FixedTracks || row >= FRowCount) {
        return false;
    }
    bool canSelect = true;
    emit selectCell(this, col, row, canSelect);
    // The handler may have shrunk the grid under the row it was asked about.
    if (!canSelect || row >= FRowCount) {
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
    const int wanted = row < top ? row : std::max(top, Rows().FirstShowing(row, ClientHeight()));
    verticalScrollBar()->setValue(wanted - FixedTracks);
}

bool StringGrid::CellAt(const QPoint &position, int &col, int &row) const
{
    const QSize client = ClientSize();
    const auto columns = Columns().Visible(client.width());
    const auto rows = Rows().Visible(client.height());
    const GridTrack *column = TrackAt(columns, position.x());
    const GridTrack *line = TrackAt(rows, position.y());
    if (column == nullptr || line == nullptr) {
        return false;
    }
    col = column->Index;
    row = line->Index;
    return true;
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

int StringGrid::PageRows() const { return Rows().WholeInView(ClientHeight()); }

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
    const int last = FRowCount - 1;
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
    QMetaObject::invokeMethod(this, [this] { NotifyFocus(this); }, Qt::QueuedConnection);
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
    const auto columns = Columns().Visible(client.width());
    const auto rows = Rows().Visible(client.height());
    const QRect grid(0, 0, EndOf(columns), EndOf(rows));
    painter.fillRect(grid, Colour(QPalette::Mid));
    for (const GridTrack &row : rows) {
        for (const GridTrack &column : columns) {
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
        PaintFocusFrame(painter, columns, rows);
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
    FCanvas.Begin(&painter, font(), brush, text);
    emit drawCell(this, col, row, rect, state);
    FCanvas.End();
    if (fixed) {
        qDrawShadePanel(&painter, rect, palette(), false, LineWidth);
    }
    painter.restore();
}

void StringGrid::PaintFocusFrame(QPainter &painter, const std::vector<GridTrack> &columns,
                                 const std::vector<GridTrack> &rows)
{
    const GridTrack *row = TrackOf(rows, FRow);
    const auto first = std::find_if(columns.begin(), columns.end(), [](const GridTrack &column) {
        return column.Index >= FixedTracks;
    });
    if (row == nullptr || first == columns.end()) {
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
