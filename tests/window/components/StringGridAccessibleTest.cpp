// The string grid as the accessibility tree sees it.
#include "AccessibleEvents.h"
#include "GridTestSupport.h"

#include <QAccessible>

using namespace GridTest;
using Components::StringGrid;

namespace {
// Gives null when the grid has no accessible interface, so callers can QVERIFY the result.
QAccessibleTableInterface *TableOf(StringGrid &grid)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
    return table == nullptr ? nullptr : table->tableInterface();
}

QString TextAt(QAccessibleTableInterface *table, int row, int col)
{
    // The "<no cell>" marker keeps a missing cell apart from a cell whose text is empty.
    QAccessibleInterface *cell = table->cellAt(row, col);
    return cell == nullptr ? QStringLiteral("<no cell>") : cell->text(QAccessible::Name);
}
} // namespace

class StringGridAccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    void exposesATableOfTheGridsSize();
    void readsCellTexts();
    void readsCellTexts_data();
    void headerRowGivesTheColumnHeaders();
    void spokenFormsTakeTheCellsPlace_data();
    void spokenFormsTakeTheCellsPlace();
    void rowNoteDescribesTheRowsCells();
    void leftAndRightReachEachCellOfTheRow_data();
    void leftAndRightReachEachCellOfTheRow();
    void eventsComeOnlyForCellsThatChange();
    void followsRowCountAndTextChanges();
    void childrenAreTheCellsRowByRow();
    void marksHeadersAndTheSelectedRow();
    void selectingARowMovesTheCurrentRow();
    void findsTheCellUnderAScreenPoint();
};

// Table rows leave out grid row 0, but the children include that header row: 14 grid rows give 13
// table rows and 42 children.
void StringGridAccessibleTest::exposesATableOfTheGridsSize()
{
    GridFixture fixture(14);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 13); // the header row is not a row of results
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(grid->childCount(), 14 * 3);
    // With 13 table rows and 3 columns, (12, 0) is the last cell; row 13, column 3 and row −1 all
    // fall outside.
    QVERIFY(table->cellAt(12, 0) != nullptr);
    QVERIFY(table->cellAt(13, 0) == nullptr);
    QVERIFY(table->cellAt(0, 3) == nullptr);
    QVERIFY(table->cellAt(-1, 0) == nullptr);
}

void StringGridAccessibleTest::readsCellTexts_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // Grid row 4 is the table's row 3.
    QTest::newRow("grid number") << 0 << 3 << QStringLiteral("18");
    QTest::newRow("combination") << 1 << 3 << QStringLiteral("21-25-43-45-47 ¤02 ¤10     ");
    QTest::newRow("found") << 2 << 3 << QStringLiteral("2 + 1");
    // Table row 2 is grid row 3, which WriteWorkedRow leaves empty.
    QTest::newRow("empty") << 2 << 2 << QString();
}

void StringGridAccessibleTest::readsCellTexts()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    GridFixture fixture;
    fixture.WriteWorkedRow();
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    QVERIFY(table != nullptr);
    QCOMPARE(TextAt(table, row, col), text);
    // A row's description is the text of its column 0, here the worked row's "18".
    QCOMPARE(table->rowDescription(3), QStringLiteral("18"));
}

// What a screen reader's column-header query reads: the header of each
// column, from the cells of the first row of results, and each cell's
// header relation.
void StringGridAccessibleTest::headerRowGivesTheColumnHeaders()
{
    GridFixture fixture;
    fixture.WriteWorkedRow();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    const QStringList headers{QStringLiteral("N°"), QStringLiteral("Comb"),
                              QStringLiteral("Trouvé")};
    for (int col = 0; col < 3; ++col) {
        // Covers the first row of results and the worked row, to show that every row reaches the
        // same header.
        for (const int row : {0, 3}) {
            QAccessibleTableCellInterface *cell = table->cellAt(row, col)->tableCellInterface();
            QVERIFY(cell != nullptr);
            const QList<QAccessibleInterface *> header = cell->columnHeaderCells();
            QCOMPARE(header.size(), 1);
            QCOMPARE(header.first()->text(QAccessible::Name), headers[col]);
            QCOMPARE(header.first()->role(), QAccessible::ColumnHeader);
            // Each header is the child at the column's own index, since the header row's three
            // cells come first among the children, and it has no table-cell interface of its own.
            QVERIFY(header.first() == grid->child(col));
            QVERIFY(header.first()->tableCellInterface() == nullptr);
        }
        QCOMPARE(table->columnDescription(col), headers[col]);
    }
}

void StringGridAccessibleTest::spokenFormsTakeTheCellsPlace_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("rewritten"); // the cell's new text, if any
    QTest::addColumn<QString>("heard");
    const QString shown = QStringLiteral("21-25-43-45-47 ¤02 ¤10     ");
    const QString spoken = QStringLiteral("21-25-43-45-47, étoiles 02 et 10");
    // An empty spoken form leaves the shown text as the name.
    QTest::newRow("no spoken form: the text") << QString() << QString() << shown;
    QTest::newRow("spoken form") << spoken << QString() << spoken;
    // Rewriting the same shown text is no change, so the spoken form is kept; any other text drops
    // it.
    QTest::newRow("the same text again keeps it") << spoken << shown << spoken;
    QTest::newRow("a new text drops it")
        << spoken << QStringLiteral("01-02-03-04-05     ") << QStringLiteral("01-02-03-04-05     ");
}

// A screen reader reads a cell's spoken form, never shown, until the cell
// takes a new text.
void StringGridAccessibleTest::spokenFormsTakeTheCellsPlace()
{
    QFETCH(QString, spoken);
    QFETCH(QString, rewritten);
    QFETCH(QString, heard);
    GridFixture fixture;
    fixture.WriteWorkedRow();
    // Grid cell (1, 4) is the table's row 3, column 1; column 2 of that row is checked as well, to
    // show that the spoken form stays in its own cell.
    fixture.Grid.SetSpokenCell(1, 4, spoken);
    if (!rewritten.isEmpty())
        fixture.Grid.SetCell(1, 4, rewritten);
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    QCOMPARE(TextAt(table, 3, 1), heard);
    QCOMPARE(TextAt(table, 3, 2), QStringLiteral("2 + 1"));
}

// The row's note is each of its cells' description, said once after the
// cells; the header row and other rows have none.
void StringGridAccessibleTest::rowNoteDescribesTheRowsCells()
{
    GridFixture fixture;
    fixture.WriteWorkedRow();
    const QString note = QStringLiteral("Numéros gagnants : 21-25, étoile 02");
    // The note is set by grid row, here row 4 (table row 3); table row 2 and each column header
    // must come back with no description.
    fixture.Grid.SetRowNote(4, note);
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    for (int col = 0; col < 3; ++col) {
        QCOMPARE(table->cellAt(3, col)->text(QAccessible::Description), note);
        QCOMPARE(table->cellAt(2, col)->text(QAccessible::Description), QString());
        const QAccessibleInterface *header =
            table->cellAt(3, col)->tableCellInterface()->columnHeaderCells().first();
        QCOMPARE(header->text(QAccessible::Description), QString());
    }
    // An empty note removes the description again.
    fixture.Grid.SetRowNote(4, QString());
    QCOMPARE(table->cellAt(3, 1)->text(QAccessible::Description), QString());
}

void StringGridAccessibleTest::leftAndRightReachEachCellOfTheRow_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("header");
    // With no key pressed, the read column starts at 1.
    QTest::newRow("at first, the combination") << QList<int>{} << 1 << QStringLiteral("Comb");
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << 2 << QStringLiteral("Trouvé");
    QTest::newRow("right stops at the last column")
        << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2 << QStringLiteral("Trouvé");
    QTest::newRow("left to the grid number")
        << QList<int>{Qt::Key_Left} << 0 << QStringLiteral("N°");
    QTest::newRow("left stops at the first column")
        << QList<int>{Qt::Key_Left, Qt::Key_Left} << 0 << QStringLiteral("N°");
    // After Right, Up moves to the row above and keeps column 2.
    QTest::newRow("the column stays on the next row")
        << QList<int>{Qt::Key_Right, Qt::Key_Up} << 2 << QStringLiteral("Trouvé");
}

// Left and Right move the screen reader's cell along the current row, with
// its column header; the row, its selection and what is painted stay.
void StringGridAccessibleTest::leftAndRightReachEachCellOfTheRow()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, col);
    QFETCH(QString, header);
    GridFixture fixture;
    fixture.WriteWorkedRow();
    fixture.Grid.SetRow(4);
    fixture.Grid.setFocus();
    QVERIFY(fixture.Grid.hasFocus());
    // The image is taken before the keys, to show later that Left and Right repaint nothing.
    const QImage before = fixture.Grid.grab().toImage();
    // Up moves the current row from 4 to 3; Left and Right never move it.
    const int row = keys.contains(Qt::Key_Up) ? 3 : 4;
    for (const int key : keys)
        QTest::keyClick(&fixture.Grid, static_cast<Qt::Key>(key));
    QCOMPARE(fixture.Grid.Row(), row);
    QCOMPARE(fixture.Grid.ReadCol(), col);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleInterface *focused = grid->focusChild();
    QVERIFY(focused != nullptr);
    QVERIFY(focused->state().focused);
    QAccessibleTableCellInterface *cell = focused->tableCellInterface();
    QVERIFY(cell != nullptr);
    // Table rows are grid rows minus the header row.
    QCOMPARE(cell->rowIndex(), row - 1);
    QCOMPARE(cell->columnIndex(), col);
    QCOMPARE(cell->columnHeaderCells().first()->text(QAccessible::Name), header);
    // Only the current row is selected, whichever cell is being read.
    QCOMPARE(grid->tableInterface()->selectedRows(), QList<int>{row - 1});
    // The image is compared only when the row stayed put, since moving the row changes what is
    // painted.
    if (row == 4)
        QCOMPARE(fixture.Grid.grab().toImage(), before);
}

// Emptying the result cells, as every keystroke in the draw box does, tells
// only of the cells that held a text.
void StringGridAccessibleTest::eventsComeOnlyForCellsThatChange()
{
    // Events reach the recorder only through a live accessibility bridge, so the test is skipped
    // without one.
    if (!AccessibleEvents::BridgeActive())
        QSKIP("needs an X display and the accessibility bus: see StringGridAccessibleTest.Events");
    GridFixture fixture;
    fixture.WriteWorkedRow();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    AccessibleEvents told;
    // Columns 1 and 2 of every row but the header are emptied twice; only the two worked-row cells
    // that held text send a name event, and the second pass sends none.
    for (int pass = 0; pass < 2; ++pass)
        for (int col = 1; col < 3; ++col)
            for (int row = 1; row < fixture.Grid.RowCount(); ++row)
                fixture.Grid.SetCell(col, row, QString());
    QCOMPARE(told.TakeCells(grid), (QStringList{"name \"\"", "name \"\""}));
    fixture.Grid.SetCell(1, 2, QStringLiteral("01"));
    // Writing the same text again sends no second event.
    fixture.Grid.SetCell(1, 2, QStringLiteral("01"));
    QCOMPARE(told.TakeCells(grid), QStringList{"name \"01\""});
}

void StringGridAccessibleTest::followsRowCountAndTextChanges()
{
    GridFixture fixture;
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    QVERIFY(table != nullptr);
    // Grid row 7 lies past the five rows, yet its text is stored; the table shows no cell for it
    // yet.
    fixture.Grid.SetCell(1, 7, QStringLiteral("kept"));
    QVERIFY(table->cellAt(6, 1) == nullptr);

    // Nine grid rows make eight table rows, and the text stored beforehand appears.
    fixture.Grid.SetRowCount(9);
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(TextAt(table, 6, 1), QStringLiteral("kept"));

    QAccessibleInterface *cell = table->cellAt(6, 1);
    // An interface already handed out follows later text changes, and cellAt keeps returning that
    // same interface.
    fixture.Grid.SetCell(1, 7, QStringLiteral("changed"));
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("changed"));
    QVERIFY(table->cellAt(6, 1) == cell); // one interface per cell

    // Shrinking the grid invalidates the interfaces of the removed cells.
    fixture.Grid.SetRowCount(3);
    QVERIFY(!cell->isValid());
    QVERIFY(table->cellAt(6, 1) == nullptr);
}

void StringGridAccessibleTest::childrenAreTheCellsRowByRow()
{
    GridFixture fixture;
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    for (int index = 0; index < grid->childCount(); ++index) {
        QAccessibleInterface *child = grid->child(index);
        QVERIFY(child != nullptr);
        QCOMPARE(grid->indexOfChild(child), index);
        QVERIFY(child->parent() == grid);
        if (index < 3) { // the header row
            QCOMPARE(child->role(), QAccessible::ColumnHeader);
            continue;
        }
        QAccessibleTableCellInterface *cell = child->tableCellInterface();
        QVERIFY(cell != nullptr);
        // Children run row by row over three columns, header row first: index 7 is table row 7 / 3
        // − 1 = 1, column 7 % 3 = 1.
        QCOMPARE(cell->rowIndex(), index / 3 - 1);
        QCOMPARE(cell->columnIndex(), index % 3);
        QVERIFY(table->cellAt(index / 3 - 1, index % 3) == child);
        QVERIFY(cell->table() == grid);
    }
    // The index one past the last child gives no child.
    QVERIFY(grid->child(grid->childCount()) == nullptr);
}

void StringGridAccessibleTest::marksHeadersAndTheSelectedRow()
{
    GridFixture fixture;
    fixture.Grid.SetCell(1, 0, QStringLiteral("Comb"));
    fixture.Grid.SetCell(0, 3, QStringLiteral("3"));
    // Grid row 3 is table row 2.
    fixture.Grid.SetRow(3); // the table's row 2
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleTableInterface *table = grid->tableInterface();

    QCOMPARE(grid->child(1)->role(), QAccessible::ColumnHeader);
    QVERIFY(!grid->child(1)->state().selectable);
    // Column 0 cells act as row headers, so cell (2, 1) is headed by the "3" of its own row, and a
    // row header has no row header itself.
    QCOMPARE(table->cellAt(2, 0)->role(), QAccessible::RowHeader);
    QCOMPARE(table->cellAt(2, 1)->role(), QAccessible::Cell);

    QAccessibleTableCellInterface *cell = table->cellAt(2, 1)->tableCellInterface();
    QCOMPARE(cell->columnHeaderCells().size(), 1);
    QCOMPARE(cell->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Comb"));
    QCOMPARE(cell->rowHeaderCells().first()->text(QAccessible::Name), QStringLiteral("3"));
    QVERIFY(table->cellAt(2, 0)->tableCellInterface()->rowHeaderCells().isEmpty());

    QVERIFY(table->cellAt(2, 1)->state().selected);
    QVERIFY(table->cellAt(2, 2)->state().selected);
    // The selected row's state covers only its columns 1 and 2, not the row-header cell, so two
    // cells count as selected.
    QVERIFY(!table->cellAt(2, 0)->state().selected);
    QVERIFY(!table->cellAt(0, 1)->state().selected);
    QCOMPARE(table->selectedRows(), QList<int>{2});
    QVERIFY(table->isRowSelected(2));
    QVERIFY(!table->isRowSelected(0));
    QCOMPARE(table->selectedCellCount(), 2);
}

void StringGridAccessibleTest::selectingARowMovesTheCurrentRow()
{
    GridFixture fixture;
    QAccessibleTableInterface *table = TableOf(fixture.Grid);

    // Table row 3 selects grid row 4 through the selectCell event: col 1, row 4, sent by the grid
    // while its current row is still 1.
    QVERIFY(table->selectRow(3));
    QCOMPARE(fixture.Grid.Row(), 4);
    QCOMPARE(fixture.Events, (QList<Selection>{{1, 4, 1, true}}));

    // With the handler refusing, both calls fail and the row stays 4; row −1 would be grid row 0,
    // the header row.
    fixture.Allow = false;
    QVERIFY(!table->selectRow(1));
    QVERIFY(!table->selectRow(-1)); // the header row
    QCOMPARE(fixture.Grid.Row(), 4);
}

void StringGridAccessibleTest::findsTheCellUnderAScreenPoint()
{
    GridFixture fixture;
    // Screen-point lookup needs the window on screen, so exposure is checked first.
    QVERIFY(fixture.Exposed);
    fixture.Grid.SetCell(2, 3, QStringLiteral("5 + 2"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    // Table cell (2, 2) is grid cell (2, 3), which holds "5 + 2".
    QAccessibleInterface *cell = grid->tableInterface()->cellAt(2, 2);

    // The cell's rectangle is in screen coordinates, which childAt also takes; its size must match
    // the grid's own cell.
    const QPoint centre = cell->rect().center();
    QCOMPARE(cell->rect().size(), fixture.Grid.CellRect(2, 3).size());
    QVERIFY(grid->childAt(centre.x(), centre.y()) == cell);
    QCOMPARE(grid->childAt(centre.x(), centre.y())->text(QAccessible::Name),
             QStringLiteral("5 + 2"));
}

// QTEST_MAIN creates the application object the shown widgets need.
QTEST_MAIN(StringGridAccessibleTest)
#include "StringGridAccessibleTest.moc"
