// The string grid as the accessibility tree sees it.
#include "GridTestSupport.h"

#include <QAccessible>

using namespace GridTest;
using Components::StringGrid;

namespace {
QAccessibleTableInterface *TableOf(StringGrid &grid)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
    return table == nullptr ? nullptr : table->tableInterface();
}

QString TextAt(QAccessibleTableInterface *table, int row, int col)
{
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
    void followsRowCountAndTextChanges();
    void childrenAreTheCellsRowByRow();
    void marksHeadersAndTheSelectedRow();
    void selectingARowMovesTheCurrentRow();
    void findsTheCellUnderAScreenPoint();
};

void StringGridAccessibleTest::exposesATableOfTheGridsSize()
{
    GridFixture fixture(14);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 14);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(grid->childCount(), 14 * 3);
    QVERIFY(table->cellAt(14, 0) == nullptr);
    QVERIFY(table->cellAt(0, 3) == nullptr);
    QVERIFY(table->cellAt(-1, 0) == nullptr);
}

void StringGridAccessibleTest::readsCellTexts_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("N°") << 0 << 0 << QStringLiteral("N°");
    QTest::newRow("Comb") << 1 << 0 << QStringLiteral("Comb");
    QTest::newRow("Trouvé") << 2 << 0 << QStringLiteral("Trouvé");
    QTest::newRow("grid number") << 0 << 4 << QStringLiteral("18");
    QTest::newRow("combination") << 1 << 4 << QStringLiteral("21-25-43-45-47 ¤02 ¤10     ");
    QTest::newRow("found") << 2 << 4 << QStringLiteral("2 + 1");
    QTest::newRow("empty") << 2 << 3 << QString();
}

void StringGridAccessibleTest::readsCellTexts()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    GridFixture fixture;
    const QStringList header{QStringLiteral("N°"), QStringLiteral("Comb"),
                             QStringLiteral("Trouvé")};
    const QStringList result{QStringLiteral("18"), QStringLiteral("21-25-43-45-47 ¤02 ¤10     "),
                             QStringLiteral("2 + 1")};
    for (int c = 0; c < 3; ++c) {
        fixture.Grid.SetCell(c, 0, header[c]);
        fixture.Grid.SetCell(c, 4, result[c]);
    }
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    QVERIFY(table != nullptr);
    QCOMPARE(TextAt(table, row, col), text);
    QCOMPARE(table->columnDescription(col), header[col]);
}

void StringGridAccessibleTest::followsRowCountAndTextChanges()
{
    GridFixture fixture;
    QAccessibleTableInterface *table = TableOf(fixture.Grid);
    QVERIFY(table != nullptr);
    fixture.Grid.SetCell(1, 7, QStringLiteral("kept"));
    QVERIFY(table->cellAt(7, 1) == nullptr);

    fixture.Grid.SetRowCount(9);
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(TextAt(table, 7, 1), QStringLiteral("kept"));

    QAccessibleInterface *cell = table->cellAt(7, 1);
    fixture.Grid.SetCell(1, 7, QStringLiteral("changed"));
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("changed"));
    QVERIFY(table->cellAt(7, 1) == cell); // one interface per cell

    fixture.Grid.SetRowCount(3);
    QVERIFY(!cell->isValid());
    QVERIFY(table->cellAt(7, 1) == nullptr);
}

void StringGridAccessibleTest::childrenAreTheCellsRowByRow()
{
    GridFixture fixture;
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    for (int index = 0; index < grid->childCount(); ++index) {
        QAccessibleInterface *child = grid->child(index);
        QVERIFY(child != nullptr);
        QAccessibleTableCellInterface *cell = child->tableCellInterface();
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->rowIndex(), index / 3);
        QCOMPARE(cell->columnIndex(), index % 3);
        QVERIFY(table->cellAt(index / 3, index % 3) == child);
        QCOMPARE(grid->indexOfChild(child), index);
        QVERIFY(child->parent() == grid);
        QVERIFY(cell->table() == grid);
    }
    QVERIFY(grid->child(grid->childCount()) == nullptr);
}

void StringGridAccessibleTest::marksHeadersAndTheSelectedRow()
{
    GridFixture fixture;
    fixture.Grid.SetCell(1, 0, QStringLiteral("Comb"));
    fixture.Grid.SetCell(0, 3, QStringLiteral("3"));
    fixture.Grid.SetRow(3);
    QAccessibleTableInterface *table = TableOf(fixture.Grid);

    QCOMPARE(table->cellAt(0, 1)->role(), QAccessible::ColumnHeader);
    QCOMPARE(table->cellAt(3, 0)->role(), QAccessible::RowHeader);
    QCOMPARE(table->cellAt(3, 1)->role(), QAccessible::Cell);

    QAccessibleTableCellInterface *cell = table->cellAt(3, 1)->tableCellInterface();
    QCOMPARE(cell->columnHeaderCells().size(), 1);
    QCOMPARE(cell->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Comb"));
    QCOMPARE(cell->rowHeaderCells().first()->text(QAccessible::Name), QStringLiteral("3"));

    QVERIFY(table->cellAt(3, 1)->state().selected);
    QVERIFY(table->cellAt(3, 2)->state().selected);
    QVERIFY(!table->cellAt(3, 0)->state().selected);
    QVERIFY(!table->cellAt(1, 1)->state().selected);
    QVERIFY(!table->cellAt(0, 1)->state().selectable);
    QCOMPARE(table->selectedRows(), QList<int>{3});
    QVERIFY(table->isRowSelected(3));
    QVERIFY(!table->isRowSelected(1));
    QCOMPARE(table->selectedCellCount(), 2);
}

void StringGridAccessibleTest::selectingARowMovesTheCurrentRow()
{
    GridFixture fixture;
    QAccessibleTableInterface *table = TableOf(fixture.Grid);

    QVERIFY(table->selectRow(4));
    QCOMPARE(fixture.Grid.Row(), 4);
    QCOMPARE(fixture.Events, (QList<Selection>{{1, 4, 1, true}}));

    fixture.Allow = false;
    QVERIFY(!table->selectRow(2));
    QVERIFY(!table->selectRow(0));
    QCOMPARE(fixture.Grid.Row(), 4);
}

void StringGridAccessibleTest::findsTheCellUnderAScreenPoint()
{
    GridFixture fixture;
    QVERIFY(fixture.Exposed);
    fixture.Grid.SetCell(2, 3, QStringLiteral("5 + 2"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&fixture.Grid);
    QAccessibleInterface *cell = grid->tableInterface()->cellAt(3, 2);

    const QPoint centre = cell->rect().center();
    QCOMPARE(cell->rect().size(), fixture.Grid.CellRect(2, 3).size());
    QVERIFY(grid->childAt(centre.x(), centre.y()) == cell);
    QCOMPARE(grid->childAt(centre.x(), centre.y())->text(QAccessible::Name),
             QStringLiteral("5 + 2"));
}

QTEST_MAIN(StringGridAccessibleTest)
#include "StringGridAccessibleTest.moc"
