// The string grid's parts alone, without a widget: the cell store and the
// geometry that lays the tracks out.
#include "window/components/GridCells.h"
#include "window/components/GridGeometry.h"

#include <QTest>

using Components::GridCells;
using Components::GridGeometry;

// Tests the cell store and the track geometry with no widget, so QTEST_APPLESS_MAIN below needs no
// application object.
class GridPartsTest : public QObject {
    Q_OBJECT
  private slots:
    void cellsKeepTextsByRoleApartFromCounts();
    void newShownTextDropsTheSpokenOne();
    void onlyRealChangesAreTold_data();
    void onlyRealChangesAreTold();
    void clientAreaLeavesRoomForTheBarsTheTracksNeed_data();
    void clientAreaLeavesRoomForTheBarsTheTracksNeed();
    void newTrackSizesAreLaidOutAfresh();
    void viewPlacesTheTracksInSight();
};

// Cells are stored by their coordinates alone: (7, 300) takes a text with no row or column count
// set first, and unset cells and rows read back as empty.
void GridPartsTest::cellsKeepTextsByRoleApartFromCounts()
{
    GridCells cells;
    QVERIFY(cells.SetText(7, 300, Qt::DisplayRole, QStringLiteral("far")));
    QVERIFY(cells.SetText(1, 1, Qt::DisplayRole, QStringLiteral("01 ¤02")));
    QVERIFY(cells.SetText(1, 1, Qt::AccessibleTextRole, QStringLiteral("01, étoile 02")));
    QVERIFY(cells.SetRowNote(1, QStringLiteral("note")));
    QCOMPARE(cells.Text(7, 300, Qt::DisplayRole), QStringLiteral("far"));
    QCOMPARE(cells.Text(1, 1, Qt::DisplayRole), QStringLiteral("01 ¤02"));
    QCOMPARE(cells.AccessibleName(1, 1), QStringLiteral("01, étoile 02"));
    // With no AccessibleTextRole text, AccessibleName falls back to the DisplayRole text, so (7,
    // 300) is heard as "far".
    QCOMPARE(cells.AccessibleName(7, 300), QStringLiteral("far"));
    QCOMPARE(cells.AccessibleName(2, 2), QString());
    QCOMPARE(cells.RowNote(1), QStringLiteral("note"));
    QCOMPARE(cells.RowNote(2), QString());
}

void GridPartsTest::newShownTextDropsTheSpokenOne()
{
    GridCells cells;
    cells.SetText(1, 1, Qt::DisplayRole, QStringLiteral("a"));
    cells.SetText(1, 1, Qt::AccessibleTextRole, QStringLiteral("spoken a"));
    // Only the spoken text of a second cell is set, to show that dropping a spoken text touches no
    // other cell.
    cells.SetText(2, 1, Qt::AccessibleTextRole, QStringLiteral("other cell"));
    // The same shown text again is no new text: its spoken form stays.
    QVERIFY(!cells.SetText(1, 1, Qt::DisplayRole, QStringLiteral("a")));
    QCOMPARE(cells.AccessibleName(1, 1), QStringLiteral("spoken a"));
    // A different shown text returns true and clears that cell's AccessibleTextRole text, so its
    // name falls back to "b".
    QVERIFY(cells.SetText(1, 1, Qt::DisplayRole, QStringLiteral("b")));
    QCOMPARE(cells.Text(1, 1, Qt::AccessibleTextRole), QString());
    QCOMPARE(cells.AccessibleName(1, 1), QStringLiteral("b"));
    QCOMPARE(cells.AccessibleName(2, 1), QStringLiteral("other cell"));
}

void GridPartsTest::onlyRealChangesAreTold_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");
    // A null string on an unset cell counts as no change; clearing a text that was set counts as
    // one.
    QTest::newRow("empty to empty") << QString() << QString() << false;
    QTest::newRow("empty to text") << QString() << QStringLiteral("x") << true;
    QTest::newRow("same text") << QStringLiteral("x") << QStringLiteral("x") << false;
    QTest::newRow("other text") << QStringLiteral("x") << QStringLiteral("y") << true;
    QTest::newRow("text to empty") << QStringLiteral("x") << QString() << true;
}

void GridPartsTest::onlyRealChangesAreTold()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    // The same change rule holds for both roles, checked on a fresh store each time.
    for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
        GridCells cells;
        // The first write's result is ignored: it only sets up the "before" state.
        cells.SetText(0, 0, role, before);
        QCOMPARE(cells.SetText(0, 0, role, after), changed);
        QCOMPARE(cells.Text(0, 0, role), after);
    }
    GridCells notes;
    notes.SetRowNote(3, before);
    QCOMPARE(notes.SetRowNote(3, after), changed);
    QCOMPARE(notes.RowNote(3), after);
}

// Rows of 18 pixels and one grid line take 19 a track; columns 64 + 1.
void GridPartsTest::clientAreaLeavesRoomForTheBarsTheTracksNeed_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QSize>("inside");
    QTest::addColumn<QSize>("client");
    // 5 rows take 95 and 3 columns take 195, so an exact fit needs no bar.
    QTest::newRow("all fits") << 5 << 3 << QSize(195, 95) << QSize(195, 95);
    // 6 rows need 114 > 95, so the vertical bar takes 16 of the width: 211 − 16 = 195 still holds
    // the columns, and no horizontal bar is needed.
    QTest::newRow("one row too many") << 6 << 3 << QSize(211, 95) << QSize(195, 95);
    // The vertical bar takes the room the columns needed: both bars.
    QTest::newRow("rows push the columns out") << 6 << 3 << QSize(200, 110) << QSize(184, 94);
    // 2 rows need 38, which fits; 4 columns need 260 > 200, so only the height loses 16.
    QTest::newRow("columns alone") << 2 << 4 << QSize(200, 200) << QSize(200, 184);
}

void GridPartsTest::clientAreaLeavesRoomForTheBarsTheTracksNeed()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QSize, inside);
    QFETCH(QSize, client);
    // Arguments are column count, column width, row count and row height; both bars are 16 thick.
    const GridGeometry geometry(cols, 64, rows, 18);
    QCOMPARE(geometry.ClientSize(inside, QSize(16, 16)), client);
    // Asked again, the kept answer is the same.
    QCOMPARE(geometry.ClientSize(inside, QSize(16, 16)), client);
}

// What was laid out for the old sizes is not kept for the new ones.
void GridPartsTest::newTrackSizesAreLaidOutAfresh()
{
    GridGeometry geometry(3, 64, 5, 18);
    const QSize inside(195, 95);
    const QSize bars(16, 16);
    QCOMPARE(geometry.ClientSize(inside, bars), inside);
    // Row 0 and column 0 stay fixed and the view starts at column 1 and row 1, so column 2 sits at
    // 65 + 65 = 130 and row 4 at 19 + 3 × 19 = 76.
    QCOMPARE(geometry.View(inside, 1, 1).CellRect(2, 4), QRect(130, 76, 64, 18));

    geometry.SetRowCount(6);
    // Six rows need 114 > 95, so there is a vertical bar; 195 − 16 = 179 no longer holds 195 of
    // columns, so there is a horizontal bar too.
    QCOMPARE(geometry.ClientSize(inside, bars), QSize(179, 79));
    geometry.SetRowHeight(10);
    // Six 11-pixel tracks take 66, which fits again.
    QCOMPARE(geometry.ClientSize(inside, bars), inside);
    QCOMPARE(geometry.View(inside, 1, 1).CellRect(2, 4), QRect(130, 44, 64, 10));
    geometry.SetColWidth(1, 100);
    QCOMPARE(geometry.ClientSize(inside, bars), QSize(195, 79));
    // Column 1 now takes 101, so the columns need 231 > 195 (a horizontal bar only, 66 rows still
    // fit in 79), and column 2 moves to 65 + 101 = 166.
    QCOMPARE(geometry.View(inside, 1, 1).CellRect(2, 4), QRect(166, 44, 64, 10));
    geometry.SetColCount(2, 64);
    QCOMPARE(geometry.ClientSize(inside, bars), inside);
    // Two columns no longer include column 2, so its rectangle is empty.
    QCOMPARE(geometry.View(inside, 1, 1).CellRect(2, 4), QRect());
}

void GridPartsTest::viewPlacesTheTracksInSight()
{
    GridGeometry geometry(5, 64, 20, 18);
    geometry.SetColWidth(2, 0); // hidden, grid line included
    const QSize client(200, 100);
    // Keeps the fixed row 0 and column 0, then starts at column 1 and row 5.
    const auto &view = geometry.View(client, 1, 5);
    QCOMPARE(view.CellRect(0, 0), QRect(0, 0, 64, 18));
    QCOMPARE(view.CellRect(1, 5), QRect(65, 19, 64, 18));
    QCOMPARE(view.CellRect(2, 5), QRect());
    // Column 3 follows column 1 directly at 130, since the hidden column takes no width.
    QCOMPARE(view.CellRect(3, 5), QRect(130, 19, 64, 18));
    QCOMPARE(view.CellRect(1, 4), QRect());  // scrolled past
    // Row 10 would start at 19 + 5 × 19 = 114, past the 100-pixel client height.
    QCOMPARE(view.CellRect(1, 10), QRect()); // beyond the client area
    // The extent covers the tracks that start inside the client: columns 0, 1, 3 and 4 (4 × 65 =
    // 260) and rows 0 and 5 to 9 (6 × 19 = 114).
    QCOMPARE(view.Extent(), QSize(260, 114));

    int col = -1;
    int row = -1;
    QVERIFY(view.CellAt(QPoint(140, 40), col, row));
    // x 140 falls in column 3 (130 to 193); y 40 falls in row 6 (38 to 55), after row 5 (19 to 36)
    // and its line at 37.
    QCOMPARE(col, 3);
    QCOMPARE(row, 6);
    // x 64 is the grid line right after column 0 (0 to 63), which belongs to no cell.
    QVERIFY(!view.CellAt(QPoint(64, 40), col, row));   // a grid line
    QVERIFY(!view.CellAt(QPoint(190, 200), col, row)); // below the rows
}

QTEST_APPLESS_MAIN(GridPartsTest)
#include "GridPartsTest.moc"
