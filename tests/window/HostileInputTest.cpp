// Draws no user means to type, pasted as a user would: huge texts, control
// characters, characters the program's 8-bit texts cannot hold. Each gets its
// message or its results, leaves nothing stale behind, and the window goes on
// working. The paste and the click on the huge draws print how long they took.
#include "MainFormDriver.h"
#include "WindowTestMain.h"
#include "WorkedRun.h"
#include "window/HandlerGuard.h"

#include <QClipboard>
#include <QElapsedTimer>

namespace {

constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

const QString TooMany = QStringLiteral("Il y a un numéro en trop.");
const QString NoNumber = QStringLiteral("Entrez d'abord une combinaison gagnante.");

// `piece` repeated up to `size` characters.
QString Repeated(const QString &piece, qsizetype size)
{
    QString text;
    text.reserve(size);
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

// The worked draw's numbers with a long run of `separators` between each two.
QString WorkedDrawSpreadOver(const QString &separators, qsizetype size)
{
    const QStringList numbers = WorkedDraw.split(u' ');
    const QString gap = Repeated(separators, size / numbers.size());
    return numbers.join(gap);
}

QString Numbers(int count)
{
    QStringList numbers;
    for (int number = 1; number <= count; ++number)
        numbers.append(QString::number(number % 50 + 1));
    return numbers.join(u' ');
}

ShownBox Message(const QString &text)
{
    return {QStringLiteral("Carlune"), text, QMessageBox::NoIcon,
            QStringList{QStringLiteral("OK")}};
}

// Replaces the draw by pasting `text` from the clipboard with Ctrl+V, and
// returns the milliseconds until the box has taken and painted it.
qint64 PasteDraw(MainFormDriver &window, const QString &text)
{
    Components::Edit *edit = window.Form().EditCombinaisonGagnante();
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
    QApplication::processEvents();
    return timer.elapsed();
}

// Clicks the test button and returns the milliseconds until the window has
// shown what the run gave.
qint64 TimedClickTest(MainFormDriver &window)
{
    QElapsedTimer timer;
    timer.start();
    window.ClickTest();
    window.Form().repaint();
    QApplication::processEvents();
    return timer.elapsed();
}

// A run of the worked draw first, so that a refused draw has results to
// empty; the draw under test last.
void PasteAfterAWorkedRun(MainFormDriver &window, const QString &draw)
{
    window.Check(WorkedDraw);
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    PasteDraw(window, draw);
    QCOMPARE(window.Form().EditCombinaisonGagnante()->text(), draw);
}

void CheckRefused(MainFormDriver &window, const QString &message)
{
    QCOMPARE(window.Boxes(), QList<ShownBox>{Message(message)});
    QVERIFY(ResultCellsEmpty(window));
    QVERIFY(window.Verification().isEmpty());
}

void CheckWorkedResults(MainFormDriver &window, const QString &verification)
{
    QCOMPARE(window.Boxes(), QList<ShownBox>{});
    QVERIFY(window.ResultsInFront());
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    QCOMPARE(window.Row(6), ResultRow{});
    QCOMPARE(window.Grid().Row(), 1);
    QCOMPARE(window.Verification(), verification);
}

// The window still checks a plain draw, typed after the hostile one.
void CheckWindowGoesOn(MainFormDriver &window)
{
    const qsizetype boxes = window.Boxes().size();
    window.Check(WorkedDraw);
    QCOMPARE(window.Boxes().size(), boxes);
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    QCOMPARE(window.Verification(), WorkedVerification);
}

void CheckPastedDrawListsTheWorkedRows(const QString &draw)
{
    MainFormDriver window;
    PasteAfterAWorkedRun(window, draw);
    window.ClickTest();
    CheckWorkedResults(window, WorkedVerification);
    CheckWindowGoesOn(window);
}

} // namespace

class HostileInputTest : public QObject {
    Q_OBJECT
  private slots:
    void hugePastedDraw_data();
    void hugePastedDraw();
    void tooManyNumbers_data();
    void tooManyNumbers();
    void controlCharactersSeparate_data();
    void controlCharactersSeparate();
    void charactersOutsideTheCodePageAreNoDigits_data();
    void charactersOutsideTheCodePageAreNoDigits();
    void refusedDrawsOfOtherCharacters_data();
    void refusedDrawsOfOtherCharacters();
};

void HostileInputTest::hugePastedDraw_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("message");
    QTest::newRow("10 MB of numbers")
        << Repeated(QStringLiteral("01 03 25 38 47 01 02 "), TenMegabytes) << TooMany;
    QTest::newRow("10 MB of separators around the worked draw")
        << WorkedDrawSpreadOver(QStringLiteral(" ,;-\t/"), TenMegabytes) << QString();
    QTest::newRow("10 MB of separators only")
        << Repeated(QStringLiteral(" -"), TenMegabytes) << NoNumber;
}

void HostileInputTest::hugePastedDraw()
{
    QFETCH(QString, draw);
    QFETCH(QString, message);
    MainFormDriver window;
    window.Check(WorkedDraw);

    const qint64 paste = PasteDraw(window, draw);
    QCOMPARE(window.Form().EditCombinaisonGagnante()->text().size(), draw.size());
    QVERIFY(ResultCellsEmpty(window));
    QVERIFY(window.Verification().isEmpty());
    const qint64 click = TimedClickTest(window);
    qInfo("%s: paste %lld ms, check run %lld ms", QTest::currentDataTag(), paste, click);

    if (message.isEmpty())
        CheckWorkedResults(window, WorkedVerification);
    else
        CheckRefused(window, message);
    CheckWindowGoesOn(window);
}

// The count of numbers must not wrap at 256: 263 numbers would pass as 7.
void HostileInputTest::tooManyNumbers_data()
{
    QTest::addColumn<int>("count");
    for (const int count : {8, 255, 256, 257, 263, 1000})
        QTest::addRow("%d numbers", count) << count;
}

void HostileInputTest::tooManyNumbers()
{
    QFETCH(int, count);
    MainFormDriver window;
    PasteAfterAWorkedRun(window, Numbers(count));
    window.ClickTest();
    CheckRefused(window, TooMany);
    CheckWindowGoesOn(window);
}

void HostileInputTest::controlCharactersSeparate_data()
{
    QTest::addColumn<QString>("draw");
    const QString nul(QChar(0));
    QTest::newRow("NUL between the numbers") << QStringList(WorkedDraw.split(u' ')).join(nul);
    QTest::newRow("NUL before and after") << nul + WorkedDraw + nul;
    QTest::newRow("every C0 control") << [] {
        QString controls;
        for (char16_t code = 0; code < 32; ++code)
            controls += QChar(code);
        return controls + WorkedDraw.split(u' ').join(controls) + controls;
    }();
    QTest::newRow("DEL and C1 controls")
        << QStringLiteral("01\u007F03\u008125\u009D38\u008547\u00A0"
                          "01\u009F02");
    QTest::newRow("line breaks") << QStringLiteral("01\r\n03\n25\r38\u2028"
                                                   "47\u2029"
                                                   "01\f02");
}

void HostileInputTest::controlCharactersSeparate()
{
    QFETCH(QString, draw);
    CheckPastedDrawListsTheWorkedRows(draw);
}

// Only the ASCII digits are digits: anything else between the worked draw's
// numbers separates them, and one more such "digit" adds no number.
void HostileInputTest::charactersOutsideTheCodePageAreNoDigits_data()
{
    QTest::addColumn<QString>("draw");
    const QStringList numbers = WorkedDraw.split(u' ');
    QTest::newRow("emoji between") << numbers.join(QStringLiteral("🍀"));
    QTest::newRow("emoji after") << WorkedDraw + QStringLiteral("🍀");
    QTest::newRow("Arabic-Indic digits after") << WorkedDraw + QStringLiteral(" ٣٤ ٥");
    QTest::newRow("full-width digits after") << WorkedDraw + QStringLiteral(" ５０ １");
    QTest::newRow("full-width digits as separators") << numbers.join(QStringLiteral("０"));
    QTest::newRow("superscript digits after") << WorkedDraw + QStringLiteral(" ² ³ ¹");
    QTest::newRow("right-to-left mark first") << QStringLiteral("\u200F") + WorkedDraw;
    QTest::newRow("right-to-left marks between") << numbers.join(QStringLiteral("\u200F"));
    QTest::newRow("right-to-left embedding")
        << QStringLiteral("\u202B") + WorkedDraw + QStringLiteral("\u202C");
    QTest::newRow("a lone surrogate") << numbers.join(QChar(0xD83C));
}

void HostileInputTest::charactersOutsideTheCodePageAreNoDigits()
{
    QFETCH(QString, draw);
    CheckPastedDrawListsTheWorkedRows(draw);
}

void HostileInputTest::refusedDrawsOfOtherCharacters_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("message");
    QTest::newRow("Arabic-Indic digits only") << QStringLiteral("٠١ ٠٣ ٢٥ ٣٨ ٤٧ ٠١ ٠٢") << NoNumber;
    QTest::newRow("full-width digits only")
        << QStringLiteral("０１ ０３ ２５ ３８ ４７ ０１ ０２") << NoNumber;
    QTest::newRow("emoji only") << QStringLiteral("🍀🍀🍀") << NoNumber;
    QTest::newRow("a right-to-left mark only") << QStringLiteral("\u200F") << NoNumber;
    QTest::newRow("NUL splits a number")
        << QStringLiteral("01 03 25 38 4") + QChar(0) + QStringLiteral("7 01 02") << TooMany;
    QTest::newRow("right-to-left mark splits a number")
        << QStringLiteral("01 03 25 38 4\u200F7 01 02") << TooMany;
    QTest::newRow("six ASCII numbers and a full-width one")
        << QStringLiteral("01 03 25 38 47 01 ０２")
        << QStringLiteral("La combinaison doit contenir 7 numéros en tout, incluant "
                          "les étoiles ou le complémentaire.");
}

void HostileInputTest::refusedDrawsOfOtherCharacters()
{
    QFETCH(QString, draw);
    QFETCH(QString, message);
    MainFormDriver window;
    PasteAfterAWorkedRun(window, draw);
    window.ClickTest();
    CheckRefused(window, message);
    CheckWindowGoesOn(window);
}

CARLUNE_WINDOW_TEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
