// The string grid's texts, selection, keyboard, layout and client area.
#include "GridTestSupport.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace GridTest;
using Components::StringGrid;

// Qt::Key has to be a registered metatype, or the data table cannot hold keys in a column for
// QFETCH to read.
Q_DECLARE_METATYPE(Qt::Key)

namespace {
// A row and its grid line take 19 pixels; the border is 2 pixels each side,
// so the results grid of 346 x 246 has 342 x 242 inside its border.
constexpr int RowPitch = 19;
constexpr int InsideWidth = 342;
constexpr int InsideHeight = 242;

// The vertical bar's size-hint width is the space that a shown bar takes from the client width.
// The expected client widths below subtract it only when that bar is visible.
int BarWidth(const StringGrid &grid) { return grid.verticalScrollBar()->sizeHint().width(); }
// The horizontal bar's size-hint height is likewise subtracted from the inside height when that
// bar is shown.
int BarHeight(const StringGrid &grid) { return grid.horizontalScrollBar()->sizeHint().height(); }

// This is true only for a cell lying wholly in the viewport. A cell that is only partly shown
// counts as out of view.
bool WholeInView(const StringGrid &grid, int col, int row)
{
    // CellRect gives an empty rectangle for cells scrolled off, cells past the row count and
    // columns of width zero or less, as the tests below show. Such a cell is never in view.
    const QRect cell = grid.CellRect(col, row);
    return !cell.isEmpty() && grid.viewport()->rect().contains(cell);
}

void SendMouseMove(QWidget *widget, QPoint position)
{
    // No button changes in this event, but the left button is reported as held, so the grid sees a
    // drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so the grid has acted on it before the next line runs.
    QApplication::sendEvent(widget, &move);
}
} // namespace

class StringGridBehaviourTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithRowOneCurrentAndClassicSizes();
    void keepsTextsBeyondTheRowCount();
    void keepsTextsBeyondTheRowCount_data();
    void showsKeptRowsAgainWhenTheCountGrows();
    void raisesSelectCellBeforeTheProgramMovesTheRow();
    void raisesSelectCellBeforeTheProgramMovesTheRow_data();
    void scrollsTheNewRowIntoView();
    void clicksSelectOnlyNonFixedCells();
    void clicksSelectOnlyNonFixedCells_data();
    void dragOverCellsMovesTheRow();
    void refusedSelectionKeepsTheRow();
    void keyboardMovesTheRow();
    void keyboardMovesTheRow_data();
    void shrinkingBelowTheCurrentRowMovesItToTheLastRow();
    void shrinkingBelowTheCurrentRowMovesItToTheLastRow_data();
    void columnOfWidthZeroOrLessShowsNoCell();
    void columnOfWidthZeroOrLessShowsNoCell_data();
    void laysCellsOutByWidthPlusGridLine();
    void clientAreaLeavesOutTheScrollBarsShown();
    void clientAreaLeavesOutTheScrollBarsShown_data();
    void clientWidthCountsABarShownForRowsJustAdded();
    void scrollBoxDragScrollsLive();
};

// These are the defaults that the pixel figures in the other tests rest on: a row height of 18 and
// a grid line of 1 give the 19-pixel pitch, and 64 plus 1 gives each column's step.
void StringGridBehaviourTest::startsWithRowOneCurrentAndClassicSizes()
{
    StringGrid grid;
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.FixedRows(), 1);
    QCOMPARE(grid.FixedCols(), 1);
    QCOMPARE(grid.DefaultRowHeight(), 18);
    QCOMPARE(grid.GridLineWidth(), 1);
    QCOMPARE(grid.ColWidth(1), 64);
    QCOMPARE(grid.Cell(1, 1), QString());
}

void StringGridBehaviourTest::keepsTextsBeyondTheRowCount_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("inside the count") << 5 << 1 << 3;
    QTest::newRow("at the count") << 5 << 2 << 5;
    // Here row 40 lies far past a row count of 2, and the text must still be stored there.
    QTest::newRow("far beyond the count") << 2 << 0 << 40;
    // Column 7 lies past a column count of 3, so texts outside the columns are kept as well.
    QTest::newRow("beyond the column count") << 5 << 7 << 1;
}

void StringGridBehaviourTest::keepsTextsBeyondTheRowCount()
{
    QFETCH(int, rowCount);
    QFETCH(int, col);
    QFETCH(int, row);
    StringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(rowCount);
    // The trailing spaces are part of the value and must come back unchanged, so the grid must not
    // trim them.
    grid.SetCell(col, row, QStringLiteral("12-30 ¤04    "));
    QCOMPARE(grid.Cell(col, row), QStringLiteral("12-30 ¤04    "));
    // Setting one cell must leave its neighbours below and to the right empty.
    QCOMPARE(grid.Cell(col, row + 1), QString());
    QCOMPARE(grid.Cell(col + 1, row), QString());

    // Shrinking to 2 rows and growing again to row + 2 must not drop the text. In the "far beyond"
    // case the text stays at row 40 while the count goes 2, then 2, then 42.
    grid.SetRowCount(2);
    grid.SetRowCount(row + 2);
    QCOMPARE(grid.Cell(col, row), QStringLiteral("12-30 ¤04    "));

    // Storing an empty string clears the cell.
    grid.SetCell(col, row, QString());
    QCOMPARE(grid.Cell(col, row), QString());
}

void StringGridBehaviourTest::showsKeptRowsAgainWhenTheCountGrows()
{
    GridFixture fixture(6);
    QList<QPair<int, QString>> painted;
    QObject::connect(
        &fixture.Grid, &StringGrid::drawCell,
        [&](StringGrid *sender, int col, int row, const QRect &, Components::GridDrawStates) {
            if (col == 0) {
                painted.append({row, sender->Cell(col, row)});
            }
        });
    for (int row = 1; row <= 5; ++row) {
        fixture.Grid.SetCell(0, row, QString::number(row * 10));
    }
    fixture.Grid.SetRowCount(2);
    fixture.Render();
    // With 2 rows only rows 0 and 1 are painted. Row 0 is empty because texts were set only for
    // rows 1 to 5.
    QCOMPARE(painted, (QList<QPair<int, QString>>{{0, {}}, {1, "10"}}));

    painted.clear();
    fixture.Grid.SetRowCount(5);
    fixture.Render();
    // Rows 2 to 4 come back with the texts kept while hidden. Row 5 is not painted because a count
    // of 5 means rows 0 to 4.
    QCOMPARE(painted,
             (QList<QPair<int, QString>>{{0, {}}, {1, "10"}, {2, "20"}, {3, "30"}, {4, "40"}}));
}

void StringGridBehaviourTest::raisesSelectCellBeforeTheProgramMovesTheRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moves");
    QTest::newRow("down") << 1 << 4 << true;
    QTest::newRow("up") << 9 << 2 << true;
    QTest::newRow("to the last row") << 1 << 29 << true;
    QTest::newRow("to the current row") << 6 << 6 << false;
    // Row 0 is the fixed row and cannot become current.
    QTest::newRow("to the fixed row") << 3 << 0 << false;
    // With 30 rows the last row is 29, so 30 is out of range and the row stays where it was.
    QTest::newRow("to the row count") << 3 << 30 << false;
}

void StringGridBehaviourTest::raisesSelectCellBeforeTheProgramMovesTheRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, moves);
    GridFixture fixture(30);
    fixture.Grid.SetRow(from);
    // This drops the event raised by moving to the starting row, so only the move under test is
    // counted.
    fixture.Events.clear();

    fixture.Grid.SetRow(to);

    // A move raises one event carrying column 1, the new row, the row left behind and true. A
    // refused target or a target that is already current raises nothing.
    const QList<Selection> expected =
        moves ? QList<Selection>{{1, to, from, true}} : QList<Selection>{};
    QCOMPARE(fixture.Events, expected);
    QCOMPARE(fixture.Grid.Row(), moves ? to : from);
}

void StringGridBehaviourTest::scrollsTheNewRowIntoView()
{
    GridFixture fixture(40);
    // The order scrolls down, back up to the top and then to the middle, so the view is checked
    // while scrolling in both directions.
    for (const int row : {25, 39, 3, 1, 20}) {
        fixture.Grid.SetRow(row);
        QVERIFY2(WholeInView(fixture.Grid, 1, row), qPrintable(QString::number(row)));
        // However far the view scrolls, the header row stays at the top of the viewport.
        QCOMPARE(fixture.Grid.CellRect(1, 0).top(), 0);
    }
}

void StringGridBehaviourTest::clicksSelectOnlyNonFixedCells_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selects");
    QTest::newRow("Comb cell") << 1 << 4 << true;
    QTest::newRow("Trouvé cell") << 2 << 3 << true;
    // Cells in column 0 and row 0 are fixed, and clicking them selects nothing.
    QTest::newRow("N° cell") << 0 << 4 << false;
    QTest::newRow("header cell") << 1 << 0 << false;
    QTest::newRow("corner cell") << 0 << 0 << false;
    // Clicking another column of the current row raises no event, because the row does not change.
    QTest::newRow("current row") << 2 << 1 << false;
}

void StringGridBehaviourTest::clicksSelectOnlyNonFixedCells()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, selects);
    GridFixture fixture;
    QVERIFY(fixture.Exposed);

    fixture.Click(col, row);

    const QList<Selection> expected =
        selects ? QList<Selection>{{col, row, 1, true}} : QList<Selection>{};
    QCOMPARE(fixture.Events, expected);
    QCOMPARE(fixture.Grid.Row(), selects ? row : 1);
    // Col stays 1 even after a click in column 2. Only the event carries the clicked column.
    QCOMPARE(fixture.Grid.Col(), 1);
}

void StringGridBehaviourTest::dragOverCellsMovesTheRow()
{
    GridFixture fixture;
    QVERIFY(fixture.Exposed);
    QWidget *viewport = fixture.Grid.viewport();
    // The press alone selects row 2, which is the first expected event.
    QTest::mousePress(viewport, Qt::LeftButton, {}, fixture.Grid.CellRect(2, 2).center());
    SendMouseMove(viewport, fixture.Grid.CellRect(2, 3).center());
    // Passing over the fixed column raises nothing, so the next event comes only on reaching
    // column 1 of the same row.
    SendMouseMove(viewport, fixture.Grid.CellRect(0, 4).center());
    SendMouseMove(viewport, fixture.Grid.CellRect(1, 4).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, fixture.Grid.CellRect(1, 4).center());

    // Each event's third value is the row that the previous event moved to: 1, then 2, then 3.
    QCOMPARE(fixture.Events, (QList<Selection>{{2, 2, 1, true}, {2, 3, 2, true}, {1, 4, 3, true}}));
    QCOMPARE(fixture.Grid.Row(), 4);
}

void StringGridBehaviourTest::refusedSelectionKeepsTheRow()
{
    GridFixture fixture(30);
    QVERIFY(fixture.Exposed);
    // With Allow false the fixture refuses each selection. Events are still raised, but the row
    // never moves.
    fixture.Allow = false;

    fixture.Grid.SetRow(7);
    fixture.Click(2, 3);
    // Down from row 1 proposes row 2, and End proposes the last row, 29.
    QTest::keyClick(&fixture.Grid, Qt::Key_Down);
    QTest::keyClick(&fixture.Grid, Qt::Key_End);

    QCOMPARE(
        fixture.Events,
        (QList<Selection>{{1, 7, 1, true}, {2, 3, 1, true}, {1, 2, 1, true}, {1, 29, 1, true}}));
    QCOMPARE(fixture.Grid.Row(), 1);
    QVERIFY(WholeInView(fixture.Grid, 1, 1));
}

void StringGridBehaviourTest::keyboardMovesTheRow_data()
{
    // 30 rows; of the 242 pixels inside the border, the header row takes 19,
    // which leaves (242 - 19) / 19 = 11 whole rows to a page.
    constexpr int page = (InsideHeight - RowPitch) / RowPitch;
    QTest::addColumn<int>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Down") << 1 << Qt::Key_Down << 2;
    QTest::newRow("Up") << 5 << Qt::Key_Up << 4;
    QTest::newRow("Up on the first row") << 1 << Qt::Key_Up << 1;
    QTest::newRow("Down on the last row") << 29 << Qt::Key_Down << 29;
    QTest::newRow("PgDn") << 1 << Qt::Key_PageDown << 1 + page;
    // A page down from row 25 would reach row 36, so it stops at the last row, 29.
    QTest::newRow("PgDn near the end") << 25 << Qt::Key_PageDown << 29;
    // A page up from row 20 goes to 20 - 11 = 9.
    QTest::newRow("PgUp") << 20 << Qt::Key_PageUp << 20 - page;
    // A page up from row 3 would reach row -8. It stops at row 1, not at the fixed row 0.
    QTest::newRow("PgUp near the start") << 3 << Qt::Key_PageUp << 1;
    QTest::newRow("Home") << 17 << Qt::Key_Home << 1;
    QTest::newRow("End") << 3 << Qt::Key_End << 29;
}

void StringGridBehaviourTest::keyboardMovesTheRow()
{
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(int, to);
    GridFixture fixture(30);
    fixture.Grid.SetRow(from);
    fixture.Events.clear();

    QTest::keyClick(&fixture.Grid, key);

    const QList<Selection> expected =
        to != from ? QList<Selection>{{1, to, from, true}} : QList<Selection>{};
    QCOMPARE(fixture.Events, expected);
    QCOMPARE(fixture.Grid.Row(), to);
    QVERIFY(WholeInView(fixture.Grid, 1, to));
}

void StringGridBehaviourTest::shrinkingBelowTheCurrentRowMovesItToTheLastRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("newCount");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<int>("expectedRow");
    // With 10 rows made 4, the rows end at 3, so the current row 8 moves to 3.
    QTest::newRow("below the current row") << 8 << 4 << true << 3;
    // A count of 8 means rows 0 to 7, so row 8 is gone and the current row becomes 7.
    QTest::newRow("to the current row") << 8 << 8 << true << 7;
    // Even when the fixture refuses, the row still moves to 3 and the event is still raised,
    // because row 8 no longer exists.
    QTest::newRow("refused: the row no longer exists") << 8 << 4 << false << 3;
    QTest::newRow("above the current row") << 3 << 6 << true << 3;
    // With 2 rows only row 1 holds data, so the current row falls from 5 to 1.
    QTest::newRow("to a single data row") << 5 << 2 << true << 1;
}

void StringGridBehaviourTest::shrinkingBelowTheCurrentRowMovesItToTheLastRow()
{
    QFETCH(int, current);
    QFETCH(int, newCount);
    QFETCH(bool, allow);
    QFETCH(int, expectedRow);
    GridFixture fixture(10);
    fixture.Grid.SetRow(current);
    fixture.Events.clear();
    fixture.Allow = allow;

    fixture.Grid.SetRowCount(newCount);

    // The event's third value is the row left behind, and an event is expected only when the row
    // changes.
    const QList<Selection> expected = expectedRow != current
                                          ? QList<Selection>{{1, expectedRow, current, true}}
                                          : QList<Selection>{};
    QCOMPARE(fixture.Events, expected);
    QCOMPARE(fixture.Grid.RowCount(), newCount);
    QCOMPARE(fixture.Grid.Row(), expectedRow);
}

void StringGridBehaviourTest::columnOfWidthZeroOrLessShowsNoCell_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -37;
}

void StringGridBehaviourTest::columnOfWidthZeroOrLessShowsNoCell()
{
    QFETCH(int, width);
    GridFixture fixture;
    QVERIFY(fixture.Exposed);
    fixture.Grid.SetColWidth(0, 50);
    fixture.Grid.SetColWidth(1, width);
    fixture.Grid.SetColWidth(2, 50);
    QList<int> paintedColumns;
    QObject::connect(&fixture.Grid, &StringGrid::drawCell,
                     [&](StringGrid *, int col, int, const QRect &, Components::GridDrawStates) {
                         paintedColumns.append(col);
                     });

    fixture.Render();

    // The width is stored as given, negative values included.
    QCOMPARE(fixture.Grid.ColWidth(1), width);
    QVERIFY(fixture.Grid.CellRect(1, 1).isEmpty());
    QVERIFY(!paintedColumns.contains(1));
    QVERIFY(paintedColumns.contains(2));
    // Column 2 starts at 51, which is column 0's 50 plus one grid line. Column 1 takes neither
    // width nor a grid line.
    QCOMPARE(fixture.Grid.CellRect(2, 1), QRect(51, RowPitch, 50, 18));
    // Clicks still reach the columns after the hidden one.
    fixture.Click(2, 3);
    QCOMPARE(fixture.Events, (QList<Selection>{{2, 3, 1, true}}));
}

void StringGridBehaviourTest::laysCellsOutByWidthPlusGridLine()
{
    GridFixture fixture;
    QCOMPARE(fixture.Grid.CellRect(0, 0), QRect(0, 0, 64, 18));
    // Column 2 starts at 2 * (64 + 1) = 130, and row 3 starts at 3 * 19 = 57.
    QCOMPARE(fixture.Grid.CellRect(2, 3), QRect(130, 3 * RowPitch, 64, 18));
    fixture.Grid.SetColWidth(0, 50);
    fixture.Grid.SetColWidth(1, 221);
    fixture.Grid.SetColWidth(2, 50);
    QCOMPARE(fixture.Grid.CellRect(1, 1), QRect(51, RowPitch, 221, 18));
    // Column 2 starts at 51 + 221 + 1 = 273.
    QCOMPARE(fixture.Grid.CellRect(2, 4), QRect(273, 4 * RowPitch, 50, 18));
    QCOMPARE(fixture.Grid.CellRect(2, 5), QRect()); // beyond the row count
}

void StringGridBehaviourTest::clientAreaLeavesOutTheScrollBarsShown_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("middleWidth");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    // 12 rows take 228 pixels, 13 take 247; columns of 50, w and 50 take w + 103.
    QTest::newRow("all fits") << 5 << 64 << false << false;
    QTest::newRow("12 rows fit") << 12 << 64 << false << false;
    // Only the vertical bar appears. The 167 pixels of columns still fit in the width that is
    // left.
    QTest::newRow("13 rows do not") << 13 << 64 << true << false;
    QTest::newRow("14 rows do not") << 14 << 64 << true << false;
    // 342 - 103 = 239 makes the columns exactly 342 wide.
    QTest::newRow("columns exactly fit") << 5 << InsideWidth - 103 << false << false;
    // The columns are 343 wide, so a horizontal bar appears. Five rows, 95 pixels, still fit in
    // the height that bar leaves, so no vertical bar appears.
    QTest::newRow("columns one pixel over") << 5 << InsideWidth - 102 << false << true;
    // The grid is 14 * 19 = 266 tall and 503 wide, so both bars appear.
    QTest::newRow("both") << 14 << 400 << true << true;
}

void StringGridBehaviourTest::clientAreaLeavesOutTheScrollBarsShown()
{
    QFETCH(int, rows);
    QFETCH(int, middleWidth);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    GridFixture fixture(rows);
    QVERIFY(fixture.Exposed);
    fixture.Grid.SetColWidth(0, 50);
    fixture.Grid.SetColWidth(1, middleWidth);
    fixture.Grid.SetColWidth(2, 50);

    const int expectedWidth = InsideWidth - (vertical ? BarWidth(fixture.Grid) : 0);
    const int expectedHeight = InsideHeight - (horizontal ? BarHeight(fixture.Grid) : 0);
    // ClientWidth and ClientHeight must already allow for the bars. The viewport itself is then
    // polled until it settles at the same size.
    QCOMPARE(fixture.Grid.ClientWidth(), expectedWidth);
    QCOMPARE(fixture.Grid.ClientHeight(), expectedHeight);
    QTRY_COMPARE(fixture.Grid.viewport()->size(), QSize(expectedWidth, expectedHeight));
    QCOMPARE(fixture.Grid.verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(fixture.Grid.horizontalScrollBar()->isVisible(), horizontal);
}

void StringGridBehaviourTest::clientWidthCountsABarShownForRowsJustAdded()
{
    // A client height of 242 has room for 242 / 18 = 13 result rows; with the
    // header that makes 14 rows of 19 pixels, taller than 242.
    GridFixture fixture;
    QVERIFY(fixture.Exposed);
    QCOMPARE(fixture.Grid.ClientHeight(), InsideHeight);
    QCOMPARE(fixture.Grid.ClientWidth(), InsideWidth);

    // The grid gets 242 / 18 + 1 = 14 rows, or 266 pixels, which needs the vertical bar.
    fixture.Grid.SetRowCount(fixture.Grid.ClientHeight() / 18 + 1);

    // ClientWidth is read straight after the row count changes, so it must already subtract a bar
    // that is only now being shown.
    const int width = fixture.Grid.ClientWidth();
    QCOMPARE(width, InsideWidth - BarWidth(fixture.Grid));
    QTRY_COMPARE(fixture.Grid.viewport()->width(), width);
    QVERIFY(fixture.Grid.verticalScrollBar()->isVisible());
}

void StringGridBehaviourTest::scrollBoxDragScrollsLive()
{
    // 60 rows give the vertical bar room to move.
    GridFixture fixture(60);
    QVERIFY(fixture.Exposed);
    QScrollBar *bar = fixture.Grid.verticalScrollBar();
    QStyleOptionSlider option;
    // The bar's current state is copied into a slider option so that the style returns where the
    // bar's thumb is drawn.
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect box = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                   QStyle::SC_ScrollBarSlider, bar);
    QVERIFY(!box.isEmpty());

    QTest::mousePress(bar, Qt::LeftButton, {}, box.center());
    // The thumb is dragged 60 pixels down and not released yet.
    SendMouseMove(bar, box.center() + QPoint(0, 60));

    // Still held: the rows have moved already.
    QVERIFY(bar->isSliderDown());
    QVERIFY(bar->value() > 0);
    // The bar's value counts scrolled rows, so the first data row shown is value + 1. It sits just
    // below the header, at 19.
    const int top = bar->value() + 1;
    QCOMPARE(fixture.Grid.CellRect(1, top).top(), RowPitch);
    // Since the value is above 0, row 1 has scrolled out of view.
    QVERIFY(fixture.Grid.CellRect(1, 1).isEmpty());
    QCOMPARE(fixture.Grid.CellRect(1, 0).top(), 0);
    // The release comes last, so every check above ran while the button was still held.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, box.center() + QPoint(0, 60));
}

QTEST_MAIN(StringGridBehaviourTest)
#include "StringGridBehaviourTest.moc"
