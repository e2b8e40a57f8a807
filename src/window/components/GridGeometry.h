// Where a string grid's tracks lie: the column widths, the row count and
// height, and from them the client area the scroll bars leave and the
// tracks in view. Both are kept for the last sizes and scroll positions
// asked about, so that the cells of one paint or one screen reader's read
// share one lay-out rather than each working it out again.
#pragma once

#include "window/components/GridAxis.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace Components {

// The tracks in view of a client area, the fixed ones first.
struct GridView {
    QSize Client;
    std::vector<GridTrack> Columns;
    std::vector<GridTrack> Rows;

    // Grid lines excluded; empty for a cell out of view.
    QRect CellRect(int col, int row) const;
    // The cell under a position, grid lines and empty area excluded.
    bool CellAt(const QPoint &position, int &col, int &row) const;
    // Where the grid lines end: the area beyond is no grid's.
    QSize Extent() const;
};

class GridGeometry {
  public:
    static constexpr int LineWidth = 1;

    GridGeometry(int colCount, int colWidth, int rowCount, int rowHeight);

    int ColCount() const;
    // New columns take `width`.
    void SetColCount(int count, int width);
    // 0 outside the columns.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowCount() const;
    void SetRowCount(int count);
    int RowHeight() const;
    void SetRowHeight(int height);

    // `first` is the first scrolled column, `top` the first scrolled row.
    GridAxis Columns(int first) const;
    GridAxis Rows(int top) const;

    // `inside` less the scroll bars of size `bars` that the tracks need.
    QSize ClientSize(QSize inside, QSize bars) const;
    const GridView &View(QSize client, int first, int top) const;

  private:
    void Forget();

    std::vector<int> FColWidths;
    int FRowCount;
    int FRowHeight;

    struct ClientKey {
        QSize Inside;
        QSize Bars;
        friend bool operator==(const ClientKey &, const ClientKey &) = default;
    };
    struct ViewKey {
        QSize Client;
        int First;
        int Top;
        friend bool operator==(const ViewKey &, const ViewKey &) = default;
    };
    mutable std::optional<std::pair<ClientKey, QSize>> FClient;
    mutable std::optional<std::pair<ViewKey, GridView>> FView;
};

} // namespace Components
