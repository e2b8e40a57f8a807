// A grid of text cells with one fixed header row and one fixed header column,
// whole-row selection and owner painting, in the manner of a classic string
// grid: texts are kept by column and row apart from the row count, and a
// select-cell event comes before the current row moves. The widget holds
// the selection and paints; its texts are a GridCells, where its tracks lie
// a GridGeometry.
#pragma once

#include "window/components/GridCells.h"
#include "window/components/GridGeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace Components {

enum class GridDrawState { Selected = 0x1, Focused = 0x2, Fixed = 0x4 };
Q_DECLARE_FLAGS(GridDrawStates, GridDrawState)

// What a draw-cell handler paints with: the font, fill colour and text
// colour the grid chose for the cell it is painting.
class GridCanvas {
  public:
    QFont Font() const;
    QColor BrushColor() const;
    QColor TextColor() const;
    void FillRect(const QRect &rect); // with BrushColor()
    // One line, centred horizontally and vertically in rect, cut at its
    // edges, spaces at both ends counted in the text's width.
    void DrawTextCentred(const QRect &rect, const QString &text);

    // While it lives, the canvas paints on `painter` in the font and colours
    // given; before and after, it paints nothing. The grid holds one around
    // each draw-cell event.
    class Painting {
      public:
        Painting(GridCanvas &canvas, QPainter *painter, const QFont &font, const QColor &brush,
                 const QColor &text);
        ~Painting();
        Painting(const Painting &) = delete;
        Painting &operator=(const Painting &) = delete;

      private:
        GridCanvas &FCanvas;
    };

  private:
    QPainter *FPainter = nullptr;
    QFont FFont;
    QColor FBrushColor;
    QColor FTextColor;
};

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit StringGrid(QWidget *parent = nullptr);

    // Counts below 2 are taken as 2: the fixed row and column always have a
    // cell beside them.
    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    // When the current row no longer exists it moves to the new last row,
    // raising selectCell; that move cannot be refused.
    void SetRowCount(int count);
    int FixedCols() const;
    int FixedRows() const;

    // A row outside 1 .. RowCount() - 1 is ignored.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    // The cell of the current row a screen reader is on: Left and Right move
    // it along the row, header column included, and the row stays selected
    // whole.
    int ReadCol() const { return FReadCol; }

    // Any cell may be written, also at or beyond the row and column counts;
    // a cell never written reads as empty.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    // What a screen reader reads for a cell in place of its text, a sign
    // spelt out for instance; empty for the text itself. A new text of the
    // cell takes its spoken form's place.
    QString SpokenCell(int col, int row) const;
    void SetSpokenCell(int col, int row, const QString &text);
    // What a screen reader adds after the cells of a row that takes the
    // focus; empty for nothing.
    QString RowNote(int row) const;
    void SetRowNote(int row, const QString &note);

    // A width of 0 or less hides the column, grid line included.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Heights below 1 are taken as 1.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const;

    // The area inside the border less the scroll bars shown.
    int ClientWidth() const;
    int ClientHeight() const;
    GridCanvas &Canvas(); // valid while drawCell is being handled
    // In viewport coordinates, grid lines excluded; empty for a cell out of view.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport position, grid lines and empty area excluded.
    bool CellAt(const QPoint &position, int &col, int &row) const;
    // What a screen reader reads as the cell's name: its spoken form, or
    // its text.
    QString AccessibleName(int col, int row) const;

  signals:
    void selectCell(Components::StringGrid *sender, int col, int row, bool &canSelect);
    void drawCell(Components::StringGrid *sender, int col, int row, const QRect &rect,
                  Components::GridDrawStates state);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    QSize ClientSize() const;
    int FirstCol() const;
    // The tracks in view of the client area, as a caller outside painting
    // sees it.
    const GridView &View() const;
    void UpdateScrollBars();
    int TopRow() const;

    bool TryMoveTo(int col, int row);
    void MoveReadCol(int step);
    void ScrollRowIntoView(int row);
    void MoveToCellAt(const QPoint &position);
    int PageRows() const;

    void PaintCell(QPainter &painter, int col, int row, const QRect &rect);
    void PaintFocusFrame(QPainter &painter, const GridView &view);
    QColor Colour(QPalette::ColorRole role) const;

    void TracksChanged();

    GridCells FCells;
    GridGeometry FGeometry;
    int FRow = 1;
    int FReadCol = 1;
    GridCanvas FCanvas;
};

} // namespace Components

Q_DECLARE_OPERATORS_FOR_FLAGS(Components::GridDrawStates)
