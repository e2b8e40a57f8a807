/*
 * Holds a grid's column widths, row count and single row height, and turns them into axes whose
 * visible tracks make a GridView, which gives cell rectangles, hit tests and the extent drawn.
 * Every setter calls Forget, which drops both cached results: the client size for given inside and
 * bar sizes, and the view for a client size and scroll positions.
 */
#include "window/components/GridGeometry.h"

#include <algorithm>

namespace Components {

namespace {

const GridTrack *TrackAt(const std::vector<GridTrack> &tracks, int position)
{
    const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const GridTrack &track) {
        // A position on a grid line between tracks, or past the last track, lies in no track.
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

int EndOf(const std::vector<GridTrack> &tracks, int lineWidth)
{
    return tracks.empty() ? 0 : tracks.back().Start + tracks.back().Size + lineWidth;
}

} // namespace

QRect GridView::CellRect(int col, int row) const
{
    const GridTrack *column = TrackOf(Columns, col);
    const GridTrack *line = TrackOf(Rows, row);
    if (column == nullptr || line == nullptr)
        return {};
    return {column->Start, line->Start, column->Size, line->Size};
}

bool GridView::CellAt(const QPoint &position, int &col, int &row) const
{
    const GridTrack *column = TrackAt(Columns, position.x());
    const GridTrack *line = TrackAt(Rows, position.y());
    if (column == nullptr || line == nullptr)
        return false;
    col = column->Index;
    row = line->Index;
    return true;
}

QSize GridView::Extent() const
{
    return {EndOf(Columns, GridGeometry::LineWidth), EndOf(Rows, GridGeometry::LineWidth)};
}

GridGeometry::GridGeometry(int colCount, int colWidth, int rowCount, int rowHeight)
    : FColWidths(static_cast<std::size_t>(colCount), colWidth), FRowCount(rowCount),
      FRowHeight(rowHeight)
{
}

int GridGeometry::ColCount() const { return static_cast<int>(FColWidths.size()); }

void GridGeometry::SetColCount(int count, int width)
{
    // New columns take `width`, existing ones keep theirs, and columns beyond `count` are dropped.
    FColWidths.resize(static_cast<std::size_t>(count), width);
    Forget();
}

int GridGeometry::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? FColWidths[static_cast<std::size_t>(col)] : 0;
}

void GridGeometry::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    FColWidths[static_cast<std::size_t>(col)] = width;
    Forget();
}

int GridGeometry::RowCount() const { return FRowCount; }

void GridGeometry::SetRowCount(int count)
{
    FRowCount = count;
    Forget();
}

int GridGeometry::RowHeight() const { return FRowHeight; }

void GridGeometry::SetRowHeight(int height)
{
    FRowHeight = height;
    Forget();
}

GridAxis GridGeometry::Columns(int first) const
{
    // The axis reads widths through `this`, so it holds good only while this geometry lives.
    return {ColCount(), first, LineWidth, [this](int col) { return ColWidth(col); }};
}

GridAxis GridGeometry::Rows(int top) const
{
    return {FRowCount, top, LineWidth, [this](int) { return FRowHeight; }};
}

// Works the scroll bars out from the sizes rather than reading the viewport,
// which the scroll area lays out only later: a caller that adds rows reads
// the width left beside the new vertical bar at once.
QSize GridGeometry::ClientSize(QSize inside, QSize bars) const
{
    const ClientKey key{inside, bars};
    if (FClient && FClient->first == key)
        return FClient->second;
    const GridAxis columns = Columns(FixedTracks);
    const GridAxis rows = Rows(FixedTracks);
    bool vertical = false;
    bool horizontal = false;
    // Each bar taken narrows the room in the other direction, which may call for the other bar, so
    // the loop repeats until the bars needed are the bars assumed. Inside 100 by 100, bars of 16
    // and rows needing 110: the first pass needs only the vertical bar. The second pass, at width
    // 84, finds columns totalling 90 no longer fit. The third pass, at 84 by 84, confirms both
    // bars.
    for (;;) {
        const QSize client(inside.width() - (vertical ? bars.width() : 0),
                           inside.height() - (horizontal ? bars.height() : 0));
        const bool needVertical = !rows.Fits(client.height());
        const bool needHorizontal = !columns.Fits(client.width());
        if (needVertical == vertical && needHorizontal == horizontal) {
            FClient.emplace(key, client);
            return client;
        }
        vertical = needVertical;
        horizontal = needHorizontal;
    }
}

const GridView &GridGeometry::View(QSize client, int first, int top) const
{
    const ViewKey key{client, first, top};
    // Rebuilt only when the client size or either scroll position differs from the cached one; the
    // reference returned lasts until View is called with other arguments or a setter runs.
    if (!FView || !(FView->first == key))
        FView.emplace(key, GridView{client, Columns(first).Visible(client.width()),
                                    Rows(top).Visible(client.height())});
    return FView->second;
}

void GridGeometry::Forget()
{
    FClient.reset();
    FView.reset();
}

} // namespace Components
