// The rule of the tables' column fitting: which cells of a column are
// measured, as a table of cases; that the widths set fit every cell is
// HistoryKeyboardTests' everyCellFitsItsColumn.
#include "history-window/ColumnFitting.h"

#include <QStringList>
#include <QTest>

using namespace HistoryWindow;

class ColumnFittingTest : public QObject {
    Q_OBJECT
  private slots:
    // `column`: each row's text length, "b" after it when the row is bold;
    // `measured`: the rows measured.
    void rowsToMeasure_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("atMost");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("an empty column") << "" << MeasuredAtMost << "" << false;
        QTest::newRow("texts as long, all measured") << "5,5,5" << 48 << "0,1,2" << false;
        QTest::newRow("two characters short at most, in a short column")
            << "20,18,17,5" << 48 << "0,1" << false;
        QTest::newRow("a tenth short at most, in a long column")
            << "50,45,44" << 48 << "0,1" << false;
        QTest::newRow("two characters short of four") << "4,2,1" << 48 << "0,1" << false;
        QTest::newRow("a bold row measured however short") << "20,3b,20" << 48 << "0,1,2" << false;
        QTest::newRow("a bold row's length counts for the longest")
            << "30b,10,29,27" << 48 << "0,2,3" << false;
        QTest::newRow("past the limit, rows left out") << "7,7,7,7" << 2 << "0,1" << true;
        QTest::newRow("bold rows past the limit measured, and not counted")
            << "7,7b,7,7,7b" << 2 << "0,1,2,4" << true;
        QTest::newRow("short rows skipped are not left out") << "9,1,1,9" << 2 << "0,3" << false;
    }
    void rowsToMeasure()
    {
        QFETCH(QString, column);
        QFETCH(int, atMost);
        QFETCH(QString, measured);
        QFETCH(bool, leftOut);
        QVector<qsizetype> lengths;
        QVector<bool> bold;
        for (QString cell : column.split(u',', Qt::SkipEmptyParts)) {
            bold.push_back(cell.endsWith(u'b'));
            lengths.push_back(cell.remove(u'b').toInt());
        }
        const TMeasuredRows rows = RowsToMeasure(lengths, bold, atMost);
        QStringList shown;
        for (const int row : rows.Rows)
            shown.push_back(QString::number(row));
        QCOMPARE(shown.join(u','), measured);
        QCOMPARE(rows.LeftOut, leftOut);
    }
};

QTEST_GUILESS_MAIN(ColumnFittingTest)
#include "ColumnFittingTest.moc"
