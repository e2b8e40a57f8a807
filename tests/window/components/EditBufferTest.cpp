// The edit box's buffer alone, without a widget: the undo groups, the
// changes it records for the box to show and tell, and the positions that
// keep surrogate pairs whole.
#include "window/components/EditBuffer.h"

#include <QTest>

using Components::EditBuffer;
using Components::EditChange;

namespace {

// A record as a line: where, what went out and came in, where the cursor
// and anchor went from and to, and the text left.
QString Line(const EditChange &change)
{
    return QStringLiteral("%1 -\"%2\" +\"%3\" %4/%5 -> %6/%7 \"%8\"")
        .arg(change.Start)
        .arg(change.Removed, change.Inserted)
        .arg(change.OldCursor)
        .arg(change.OldAnchor)
        .arg(change.Cursor)
        .arg(change.Anchor)
        .arg(change.Text);
}

QStringList Lines(EditBuffer &buffer)
{
    QStringList lines;
    for (const EditChange &change : buffer.TakeChanges())
        lines.append(Line(change));
    return lines;
}

void Type(EditBuffer &buffer, const QString &text)
{
    for (const QChar character : text)
        buffer.Insert(QString(character), true);
}

} // namespace

class EditBufferTest : public QObject {
    Q_OBJECT
  private slots:
    void typingMakesOneUndoStepUntilSomethingElseHappens_data();
    void typingMakesOneUndoStepUntilSomethingElseHappens();
    void redoComesBackUntilANewChange();
    void joinedStepsAreUndoneAndRedoneTogether();
    void everyChangeIsRecordedAsItWasMade();
    void setTextCannotBeUndone();
    void positionsKeepSurrogatePairsWhole();
};

void EditBufferTest::typingMakesOneUndoStepUntilSomethingElseHappens_data()
{
    QTest::addColumn<QString>("between");    // what happens between two typed runs
    QTest::addColumn<QStringList>("undone"); // the text after each undo
    QTest::newRow("nothing") << "" << QStringList{""};
    QTest::newRow("a move of the cursor") << "move" << QStringList{"01", ""};
    QTest::newRow("a paste") << "paste" << QStringList{"01xx", "01", ""};
    QTest::newRow("a deletion") << "delete" << QStringList{"0", "01", ""};
}

void EditBufferTest::typingMakesOneUndoStepUntilSomethingElseHappens()
{
    QFETCH(QString, between);
    QFETCH(QStringList, undone);
    EditBuffer buffer;
    Type(buffer, QStringLiteral("01"));
    if (between == QLatin1String("move")) {
        buffer.MoveCursor(0, false);
        buffer.MoveCursor(2, false);
    } else if (between == QLatin1String("paste")) {
        buffer.Insert(QStringLiteral("xx"));
    } else if (between == QLatin1String("delete")) {
        buffer.DeleteTo(buffer.PreviousPosition(buffer.Cursor()));
    }
    Type(buffer, QStringLiteral("34"));
    for (const QString &text : undone) {
        QVERIFY(buffer.IsUndoAvailable());
        buffer.Undo();
        QCOMPARE(buffer.Text(), text);
    }
    QVERIFY(!buffer.IsUndoAvailable());
}

void EditBufferTest::redoComesBackUntilANewChange()
{
    EditBuffer buffer;
    buffer.Insert(QStringLiteral("01 03"));
    buffer.Select(0, 2);
    buffer.Insert(QStringLiteral("25"));
    buffer.Undo();
    QCOMPARE(buffer.Text(), QStringLiteral("01 03"));
    QCOMPARE(buffer.Cursor(), 2); // where it stood before the change
    buffer.Undo();
    QCOMPARE(buffer.Text(), QString());
    buffer.Redo();
    buffer.Redo();
    QCOMPARE(buffer.Text(), QStringLiteral("25 03"));
    QCOMPARE(buffer.Cursor(), 2);
    QVERIFY(!buffer.IsRedoAvailable());

    buffer.Undo();
    buffer.Insert(QStringLiteral("!"));
    QVERIFY(!buffer.IsRedoAvailable());
    buffer.Redo();
    QCOMPARE(buffer.Text(), QStringLiteral("01! 03"));
}

// As a drag moves text within the box: its removal and its insertion.
void EditBufferTest::joinedStepsAreUndoneAndRedoneTogether()
{
    EditBuffer buffer;
    buffer.Insert(QStringLiteral("01 03 25"));
    buffer.Replace(0, 3, QString());
    buffer.JoinNextToLast();
    buffer.Replace(3, 3, QStringLiteral("01 "));
    QCOMPARE(buffer.Text(), QStringLiteral("03 01 25"));
    buffer.Undo();
    QCOMPARE(buffer.Text(), QStringLiteral("01 03 25"));
    QVERIFY(buffer.IsUndoAvailable()); // the first insertion, a step of its own
    buffer.Redo();
    QCOMPARE(buffer.Text(), QStringLiteral("03 01 25"));
    QVERIFY(!buffer.IsRedoAvailable());
}

// The box tells each change in order, with the text as that change left
// it: an undo of two joined steps is two changes.
void EditBufferTest::everyChangeIsRecordedAsItWasMade()
{
    EditBuffer buffer;
    buffer.SetText(QStringLiteral("01 03"));
    QCOMPARE(Lines(buffer), QStringList{"0 -\"\" +\"01 03\" 0/0 -> 5/5 \"01 03\""});

    buffer.MoveCursor(5, false);             // where it is already
    buffer.DeleteTo(buffer.NextPosition(5)); // nothing after it
    QCOMPARE(Lines(buffer), (QStringList{"0 -\"\" +\"\" 5/5 -> 5/5 \"01 03\"",
                                         "0 -\"\" +\"\" 5/5 -> 5/5 \"01 03\""}));

    buffer.Select(5, 2);
    buffer.Insert(QStringLiteral("9"), true);
    QCOMPARE(Lines(buffer), (QStringList{"0 -\"\" +\"\" 5/5 -> 2/5 \"01 03\"",
                                         "2 -\" 03\" +\"9\" 2/5 -> 3/3 \"019\""}));

    buffer.Replace(0, 1, QString());
    buffer.JoinNextToLast();
    buffer.Replace(2, 2, QStringLiteral("0"));
    Lines(buffer);
    buffer.Undo();
    QCOMPARE(Lines(buffer), (QStringList{"2 -\"0\" +\"\" 3/3 -> 0/0 \"19\"",
                                         "0 -\"\" +\"0\" 0/0 -> 3/3 \"019\""}));
    buffer.Undo();
    buffer.Undo();
    QCOMPARE(Lines(buffer).size(), 1); // the typed 9; the set text is not undone
    QCOMPARE(buffer.Text(), QStringLiteral("01 03"));
    QCOMPARE(Lines(buffer), QStringList());
}

void EditBufferTest::setTextCannotBeUndone()
{
    EditBuffer buffer;
    buffer.Insert(QStringLiteral("01"));
    buffer.SetText(QStringLiteral("25"));
    QVERIFY(!buffer.IsUndoAvailable());
    buffer.Undo();
    QCOMPARE(buffer.Text(), QStringLiteral("25"));
    QCOMPARE(buffer.Cursor(), 2);
    QVERIFY(!buffer.HasSelection());
    // Positions beyond the text are taken into it.
    buffer.Select(-4, 40);
    QCOMPARE(buffer.SelectedText(), QStringLiteral("25"));
    QCOMPARE(buffer.Anchor(), 0);
    QCOMPARE(buffer.Cursor(), 2);
}

void EditBufferTest::positionsKeepSurrogatePairsWhole()
{
    const QString clover = QStringLiteral("🍀");
    EditBuffer buffer;
    buffer.SetText(QStringLiteral("1") + clover + QStringLiteral("2"));
    QCOMPARE(buffer.NextPosition(1), 3);
    QCOMPARE(buffer.PreviousPosition(3), 1);
    QCOMPARE(buffer.NextPosition(0), 1);
    QCOMPARE(buffer.PreviousPosition(0), 0);
    QCOMPARE(buffer.NextPosition(4), 4);
    buffer.MoveCursor(3, false);
    buffer.DeleteTo(buffer.PreviousPosition(buffer.Cursor()));
    QCOMPARE(buffer.Text(), QStringLiteral("12"));
    buffer.Undo();
    QCOMPARE(buffer.Text(), QStringLiteral("1") + clover + QStringLiteral("2"));
}

QTEST_APPLESS_MAIN(EditBufferTest)
#include "EditBufferTest.moc"
