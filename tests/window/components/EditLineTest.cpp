// The edit box's line alone, without a widget: which characters of a text
// are in view, where each lies, and that only those are laid out.
#include "window/components/EditLine.h"

#include <QFontMetrics>
#include <QTest>

using Components::EditLine;

namespace {

constexpr int Width = 200;

QFont TestFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

// A line of the test's width and font.
struct LineFixture {
    LineFixture() { Line.SetArea(Width, TestFont(), nullptr); }
    EditLine Line;
};

} // namespace

class EditLineTest : public QObject {
    Q_OBJECT
  private slots:
    void positionsAndEdgesAgree_data();
    void positionsAndEdgesAgree();
    void viewFollowsTheCursorThroughALongText();
    void viewShowsAsMuchAsFitsBeforeTheEnd();
    void onlyTheCharactersInViewAreLaidOut();
    void layoutIsKeptUntilTheCharactersInViewChange();
};

void EditLineTest::positionsAndEdgesAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a draw") << QStringLiteral("01 03 25 38 47 01 02");
    QTest::newRow("a verification") << QStringLiteral("01-03-25-38-47 ¤01 ¤02 ");
    QTest::newRow("a surrogate pair") << QStringLiteral("01 🍀 02");
    QTest::newRow("control characters") << QStringLiteral("01\u000103\n25");
}

// The place of each position, the position nearest to it, and the
// character right of it are one and the same.
void EditLineTest::positionsAndEdgesAgree()
{
    QFETCH(QString, text);
    LineFixture fixture;
    EditLine &line = fixture.Line;
    line.Follow(text, text.size());
    QCOMPARE(line.First(), 0);
    QCOMPARE(line.End(text), text.size());
    QCOMPARE(line.X(text, 0), 0);
    int previous = -1;
    for (qsizetype position = 0; position <= text.size(); ++position) {
        if (position < text.size() && text[position].isLowSurrogate())
            continue; // no position between the halves of a pair
        const int x = line.X(text, position);
        QVERIFY2(x > previous, qPrintable(QString::number(position)));
        previous = x;
        QCOMPARE(line.PositionAt(text, x), position);
        if (position < text.size())
            QCOMPARE(line.CharacterAt(text, x + 1), position);
    }
    QCOMPARE(line.X(text, text.size()),
             QFontMetrics(TestFont())
                 .horizontalAdvance(QString(text).replace(u'\u0001', u' ').replace(u'\n', u' ')));
    QCOMPARE(line.PositionAt(text, -50), 0);
    QCOMPARE(line.PositionAt(text, Width + 50), text.size());
}

void EditLineTest::viewFollowsTheCursorThroughALongText()
{
    const QString text = QString(1'000'000, u'7') + QStringLiteral("42");
    LineFixture fixture;
    EditLine &line = fixture.Line;
    for (const qsizetype cursor : {text.size(), text.size() - 1, qsizetype(0), qsizetype(1),
                                   qsizetype(500'000), qsizetype(499'990), text.size()}) {
        line.Follow(text, cursor);
        QVERIFY(line.First() <= cursor);
        QVERIFY(cursor <= line.End(text));
        const int x = line.X(text, cursor);
        QVERIFY2(x >= 0 && x <= Width, qPrintable(QStringLiteral("%1 at %2").arg(cursor).arg(x)));
    }
    // Moving back within the view leaves it where it is.
    line.Follow(text, 500'000);
    const qsizetype first = line.First();
    line.Follow(text, first + 3);
    QCOMPARE(line.First(), first);
}

// At the end of a long text, the view reaches back as far as the area has
// room, and not one character further.
void EditLineTest::viewShowsAsMuchAsFitsBeforeTheEnd()
{
    const QString text = QString(100'000, u'1') + QStringLiteral("0 W");
    LineFixture fixture;
    EditLine &line = fixture.Line;
    line.Follow(text, text.size());
    const QFontMetrics metrics(TestFont());
    const qsizetype first = line.First();
    QVERIFY(metrics.horizontalAdvance(text.mid(first)) <= Width);
    QVERIFY(metrics.horizontalAdvance(text.mid(first - 1)) > Width);
    QCOMPARE(line.X(text, text.size()), metrics.horizontalAdvance(text.mid(first)));
}

void EditLineTest::onlyTheCharactersInViewAreLaidOut()
{
    const QString text(10'000'000, u'5');
    LineFixture fixture;
    EditLine &line = fixture.Line;
    line.Follow(text, 4'000'000);
    QVERIFY(line.Layout(text).text().size() <= Width + 1);
    QCOMPARE(line.Layout(text).text(), text.mid(line.First(), line.End(text) - line.First()));
}

void EditLineTest::layoutIsKeptUntilTheCharactersInViewChange()
{
    QString text = QStringLiteral("01 03 25");
    LineFixture fixture;
    EditLine &line = fixture.Line;
    line.Follow(text, 0);
    const QTextLayout *laid = &line.Layout(text);
    const qreal width = laid->lineAt(0).naturalTextWidth();
    QCOMPARE(&line.Layout(text), laid);
    QCOMPARE(line.X(text, 8), qRound(width));

    text += QStringLiteral(" 38");
    QCOMPARE(line.Layout(text).text(), text);
    QVERIFY(line.Layout(text).lineAt(0).naturalTextWidth() > width);

    QFont wider = TestFont();
    wider.setPixelSize(26);
    line.SetArea(Width, wider, nullptr);
    QCOMPARE(line.X(text, text.size()), QFontMetrics(wider).horizontalAdvance(text));
}

QTEST_MAIN(EditLineTest)
#include "EditLineTest.moc"
