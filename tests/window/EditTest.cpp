// The edit box: editing by the keyboard, the mouse and the clipboard, the
// change signal, the view that follows the cursor through a long text, and
// painting as a line edit paints.
#include "Edit.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Components;

namespace {

// One step of a case: a key with its modifiers, a text to type, or a text
// to paste with Ctrl+V (the only way to enter what no key types).
struct Stroke {
    // Press checks Typed first, then Pasted, and falls back to Key only when both are empty.
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QString Typed;
    QString Pasted;
};

Stroke Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {key, modifiers, {}, {}};
}
Stroke Type(const QString &text) { return {Qt::Key_unknown, Qt::NoModifier, text, {}}; }
Stroke Paste(const QString &text) { return {Qt::Key_unknown, Qt::NoModifier, {}, text}; }

// Short names that keep the data rows readable.
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

void Press(Edit &edit, const QList<Stroke> &strokes)
{
    for (const Stroke &stroke : strokes) {
        if (!stroke.Typed.isEmpty()) {
            // keyClicks sends one key event per character.
            QTest::keyClicks(&edit, stroke.Typed);
        } else if (!stroke.Pasted.isEmpty()) {
            // Replaces the clipboard's content, which a later Ctrl+V in the same case will paste
            // again.
            QGuiApplication::clipboard()->setText(stroke.Pasted);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(&edit, stroke.Key, stroke.Modifiers);
        }
    }
}

// The cursor's place on the screen, from the input method's query.
QRect CursorRect(const Edit &edit) { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

// QVERIFY returns only from this helper on failure, but QtTest still records the failure for the
// test.
void Show(QWidget &widget)
{
    widget.resize(209, 24);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

} // namespace

// Needed so that QList<Stroke> can serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Stroke>)

class EditTest : public QObject {
    Q_OBJECT
  private slots:
    void keysEditTheText_data();
    void keysEditTheText();
    void changeSignalComesOncePerRealChange();
    void setTextCannotBeUndone();
    void enterAndEscapeAreLeftToTheWindow_data();
    void enterAndEscapeAreLeftToTheWindow();
    void clickPlacesTheCursorAndDragSelects();
    void tabbingInSelectsTheText();
    void viewFollowsTheCursorThroughALongText();
    void paintsAsALineEditDoes_data();
    void paintsAsALineEditDoes();
    void screenReadersSeeAnEditableText();
};

void EditTest::keysEditTheText_data()
{
    // Each row gives the strokes, the text expected afterwards, the cursor position, and the
    // selected text.
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    const QString emoji = QStringLiteral("🍀");
    QTest::newRow("typing") << QList{Type("01 03")} << "01 03" << 5 << "";
    QTest::newRow("backspace") << QList{Type("123"), Key(Qt::Key_Backspace)} << "12" << 2 << "";
    QTest::newRow("delete after moving left")
        << QList{Type("123"), Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Delete)} << "13"
        << 1 << "";
    QTest::newRow("home, then typing")
        << QList{Type("23"), Key(Qt::Key_Home), Type("1")} << "123" << 1 << "";
    QTest::newRow("end after home")
        << QList{Type("23"), Key(Qt::Key_Home), Key(Qt::Key_End)} << "23" << 2 << "";
    QTest::newRow("backspace at the start")
        << QList{Type("1"), Key(Qt::Key_Home), Key(Qt::Key_Backspace)} << "1" << 0 << "";
    QTest::newRow("delete at the end") << QList{Type("1"), Key(Qt::Key_Delete)} << "1" << 1 << "";
    // From the end of "1234" at 4, two Shift+Left select "34" and leave the cursor at 2.
    QTest::newRow("shift selects, typing replaces")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift)} << "1234" << 2
        << "34";
    QTest::newRow("typing over a selection")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift), Type("9")}
        << "129" << 3 << "";
    QTest::newRow("shift+home selects to the start")
        << QList{Type("1234"), Key(Qt::Key_Left), Key(Qt::Key_Home, Shift)} << "1234" << 0 << "123";
    QTest::newRow("left ends a selection at its start")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift),
                 Key(Qt::Key_Left)}
        << "1234" << 2 << "";
    QTest::newRow("select all, then delete")
        << QList{Type("1234"), Key(Qt::Key_A, Ctrl), Key(Qt::Key_Delete)} << "" << 0 << "";
    // Shift+Left selects "4" and Ctrl+X cuts it. After Home, Ctrl+V gives "4123" with the cursor
    // after the pasted character.
    QTest::newRow("cut and paste elsewhere")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_X, Ctrl), Key(Qt::Key_Home),
                 Key(Qt::Key_V, Ctrl)}
        << "4123" << 1 << "";
    QTest::newRow("copy keeps the text")
        << QList{Type("12"), Key(Qt::Key_A, Ctrl), Key(Qt::Key_C, Ctrl), Key(Qt::Key_End),
                 Key(Qt::Key_V, Ctrl)}
        << "1212" << 4 << "";
    QTest::newRow("undo") << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl)} << "12"
                          << 2 << "";
    // A second Ctrl+Z redoes the backspace, leaving "1".
    QTest::newRow("undo twice redoes")
        << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl), Key(Qt::Key_Z, Ctrl)}
        << "1" << 1 << "";
    // The emoji is two UTF-16 units, yet one Backspace removes both and one Left steps over both.
    // In the second row, two Left moves go from 3 to 2 and then to 0.
    QTest::newRow("backspace removes a whole emoji")
        << QList{Paste("1" + emoji), Key(Qt::Key_Backspace)} << "1" << 1 << "";
    QTest::newRow("left steps over a whole emoji")
        << QList{Paste(emoji + "2"), Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Delete)}
        << "2" << 0 << "";
    QTest::newRow("control keys type nothing")
        << QList{Type("1"), Key(Qt::Key_B, Ctrl), Key(Qt::Key_Tab), Key(Qt::Key_Escape)} << "1" << 1
        << "";
}

void EditTest::keysEditTheText()
{
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, selected);
    Edit edit;
    Show(edit);
    Press(edit, strokes);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.cursorPosition(), cursor);
    QCOMPARE(edit.selectedText(), selected);
    // hasSelectedText must agree with the selected text being empty or not.
    QCOMPARE(edit.hasSelectedText(), !selected.isEmpty());
}

void EditTest::changeSignalComesOncePerRealChange()
{
    Edit edit;
    Show(edit);
    QSignalSpy changes(&edit, &Edit::textChanged);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Left);
    edit.setText(QStringLiteral("12"));
    edit.setText(QStringLiteral("7"));
    QGuiApplication::clipboard()->setText(QString());
    QTest::keyClick(&edit, Qt::Key_V, Ctrl);
    // Typing "1" and then "2" gives two signals. Delete at the end, Left, setText of the same "12"
    // and pasting an empty clipboard change nothing and give none. setText("7") gives the third.
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("1"));
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("12"));
    QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("7"));
}

void EditTest::setTextCannotBeUndone()
{
    Edit edit;
    Show(edit);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    edit.setText(QStringLiteral("99"));
    // setText leaves nothing to undo, so Ctrl+Z keeps "99".
    QTest::keyClick(&edit, Qt::Key_Z, Ctrl);
    QCOMPARE(edit.text(), QStringLiteral("99"));
}

void EditTest::enterAndEscapeAreLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    // Row names show the key code in hexadecimal. Tab is tested with the others.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab})
        QTest::addRow("key %x", key) << static_cast<int>(key);
}

void EditTest::enterAndEscapeAreLeftToTheWindow()
{
    QFETCH(int, key);
    Edit edit;
    Show(edit);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
    // Sent directly, the event stays unaccepted unless the edit handles it, so it is passed on to
    // the parent window.
    QVERIFY(!press.isAccepted());
}

void EditTest::clickPlacesTheCursorAndDragSelects()
{
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("0123456789"));
    edit.setCursorPosition(0);
    // start is the caret's x at position 0, the origin for the offsets measured with width.
    const int start = CursorRect(edit).left();
    const auto width = [&edit](const char *digits) {
        return edit.fontMetrics().horizontalAdvance(QString::fromLatin1(digits));
    };

    // Clicking one pixel past "012" puts the cursor at 3, and the caret then stands exactly at the
    // end of "012".
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(start + width("012") + 1, 12));
    QCOMPARE(edit.cursorPosition(), 3);
    QCOMPARE(CursorRect(edit).left(), start + width("012"));

    QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(start + width("01"), 12));
    const QPoint end(start + width("012345"), 12);
    // The move is built by hand: NoButton as the button that caused it and LeftButton held down,
    // as during a drag. From the end of "01" to the end of "012345" it selects "2345".
    QMouseEvent move(QEvent::MouseMove, end, edit.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, end);
    QCOMPARE(edit.selectedText(), QStringLiteral("2345"));

    // Clicking near the right edge, past the text's end, puts the cursor after the last of the 10
    // digits.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 3, 12));
    QCOMPARE(edit.cursorPosition(), 10);
}

void EditTest::tabbingInSelectsTheText()
{
    QWidget window;
    auto *before = new Edit(&window);
    auto *edit = new Edit(&window);
    edit->move(0, 30);
    // The text is set before show so that tabbing in finds it.
    edit->setText(QStringLiteral("01 03"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), QStringLiteral("01 03"));

    // Moving the cursor first clears the selection, so the mouse focus is checked from an empty
    // selection.
    edit->setCursorPosition(1);
    before->setFocus();
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(!edit->hasSelectedText());
}

// The cursor stays inside the box wherever it goes in a text far wider than
// the box, and the text shown is the one around it.
void EditTest::viewFollowsTheCursorThroughALongText()
{
    Edit edit;
    Show(edit);
    const QRect inside = edit.rect();
    // After setText the cursor stands at the end of the 1 000 002 characters, and the caret must
    // still lie inside the box.
    edit.setText(QString(1'000'000, u'7') + QStringLiteral("42"));
    QVERIFY(inside.contains(CursorRect(edit)));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text().right(2), QStringLiteral("74"));
    QVERIFY(inside.contains(CursorRect(edit)));

    QTest::keyClick(&edit, Qt::Key_Home);
    const QRect atStart = CursorRect(edit);
    QVERIFY(inside.contains(atStart));
    QTest::keyClick(&edit, Qt::Key_Right);
    // From Home, Right moves the caret by exactly one '7', so the view did not scroll at the start
    // of the text.
    QCOMPARE(CursorRect(edit).left(), atStart.left() + edit.fontMetrics().horizontalAdvance(u'7'));

    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 3, 12));
    // A click near the right edge after Home lands past the tenth character but well before the
    // thousandth, so the view shows the start of the text.
    QVERIFY(edit.cursorPosition() > 10);
    QVERIFY(edit.cursorPosition() < 1000);
}

void EditTest::paintsAsALineEditDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("a draw") << "01 03 25 38 47 01 02";
    QTest::newRow("a verification") << "01-03-25-38-47 ¤01 ¤02 ";
    // Holds a control character and a newline in the middle of the text.
    QTest::newRow("control characters") << QStringLiteral("01\u000103\n25");
}

// Without the focus, neither box draws a cursor: the pictures must match.
void EditTest::paintsAsALineEditDoes()
{
    QFETCH(QString, text);
    QWidget window;
    auto *edit = new Edit(&window);
    auto *lineEdit = new QLineEdit(&window);
    // The boxes are the same size and stacked 30 pixels apart. A third line edit takes the focus
    // so that neither compared box draws a caret.
    for (QWidget *box : std::initializer_list<QWidget *>{edit, lineEdit})
        box->setGeometry(0, 0, 209, 24);
    lineEdit->move(0, 30);
    auto *focusHolder = new QLineEdit(&window);
    focusHolder->move(0, 60);
    focusHolder->setFocus();
    edit->setText(text);
    lineEdit->setText(text);
    lineEdit->setCursorPosition(0);
    // Both start at position 0 so they show the same part of the text.
    edit->setCursorPosition(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(edit->grab().toImage(), lineEdit->grab().toImage());
}

void EditTest::screenReadersSeeAnEditableText()
{
    Edit edit;
    edit.setAccessibleName(QStringLiteral("Combinaison gagnante"));
    edit.setText(QStringLiteral("01 03"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Combinaison gagnante"));
    // The accessible name comes from setAccessibleName, and the value is the edit's text.
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("01 03"));
}

CARLUNE_WINDOW_TEST_MAIN(EditTest)
#include "EditTest.moc"
