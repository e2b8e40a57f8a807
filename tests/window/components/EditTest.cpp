// The edit box: editing by the keyboard, the mouse and the clipboard, its
// editing menu, the change signal, the view that follows the cursor through a
// long text, the blinking cursor, and painting as a line edit paints.
#include "window/components/Edit.h"
#include "AccessibleEvents.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

using namespace Components;

namespace {

// One step of a case: a key with its modifiers, a text to type, or a text
// to paste with Ctrl+V (the only way to enter what no key types).
struct Stroke {
    // Press checks Typed first, then Pasted, and sends this key only when both texts are empty; a
    // stroke that set more than one would only do the first.
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QString Typed;
    QString Pasted;
};

// Leaves both texts empty, so Press sends this key with its modifiers as one click.
Stroke Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {key, modifiers, {}, {}};
}
// An empty text given to Type or Paste falls through in Press to a click of Key_unknown, which
// edits nothing.
Stroke Type(const QString &text) { return {Qt::Key_unknown, Qt::NoModifier, text, {}}; }
Stroke Paste(const QString &text) { return {Qt::Key_unknown, Qt::NoModifier, {}, text}; }

// Short names for the table rows; Ctrl | Shift gives the two held together.
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

void Press(Edit &edit, const QList<Stroke> &strokes)
{
    for (const Stroke &stroke : strokes) {
        if (!stroke.Typed.isEmpty()) {
            QTest::keyClicks(&edit, stroke.Typed);
        } else if (!stroke.Pasted.isEmpty()) {
            // Replaces whatever the clipboard held, so a Paste stroke after a cut or copy in the
            // same case loses the copied text.
            QGuiApplication::clipboard()->setText(stroke.Pasted);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(&edit, stroke.Key, stroke.Modifiers);
        }
    }
}

// The cursor's place on the screen, from the input method's query.
QRect CursorRect(const Edit &edit) { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

// Where a click or a drop lands at `position` of the text.
QPoint PointAt(Edit &edit, int position)
{
    // The cursor is moved only to read where that position is drawn, then put back, so the caller
    // finds its cursor where it left it.
    const int cursor = edit.cursorPosition();
    edit.setCursorPosition(position);
    // The middle of the cursor's rectangle lies on the boundary before the character at
    // `position`, so a click there lands on that position.
    const QPoint point = CursorRect(edit).center();
    edit.setCursorPosition(cursor);
    return point;
}

// The size matches the boxes of the tests that build their own windows. A failed QVERIFY here
// returns from Show only; the failure is still recorded for the calling test.
void Show(QWidget &widget)
{
    widget.resize(209, 24);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a list of strokes as a column of the tables below.
Q_DECLARE_METATYPE(QList<Stroke>)

class EditTest : public QObject {
    Q_OBJECT
  private slots:
    // Each slot ending in _data fills the rows for the slot of the same name without it; QTest
    // runs that slot once per row.
    void keysEditTheText_data();
    void keysEditTheText();
    void changeSignalComesOncePerRealChange();
    void setTextCannotBeUndone();
    void enterAndEscapeAreLeftToTheWindow_data();
    void enterAndEscapeAreLeftToTheWindow();
    void clickPlacesTheCursorAndDragSelects();
    void doubleClickSelectsTheWordUnderTheMouse_data();
    void doubleClickSelectsTheWordUnderTheMouse();
    void rightClickOpensTheEditingMenuAtTheMouse_data();
    void rightClickOpensTheEditingMenuAtTheMouse();
    void menuCommandsEditTheText_data();
    void menuCommandsEditTheText();
    void menuKeysOpenTheMenuAtTheCursor_data();
    void menuKeysOpenTheMenuAtTheCursor();
    void cursorBlinksOnlyWithTheFocus();
    void steadyCursorWhenTheDesktopWantsIt();
    void selectionGoesToThePrimarySelection();
    void tabbingInSelectsTheText();
    void viewFollowsTheCursorThroughALongText();
    void paintsAsALineEditDoes_data();
    void paintsAsALineEditDoes();
    void screenReadersSeeAnEditableText();
    void textInterfaceReadsAtAnOffset_data();
    void textInterfaceReadsAtAnOffset();
    void textInterfaceFollowsTheCursorAndSelection();
    void editableTextInterfaceEditsAsTheUserDoes();
    void selectionStaysInTheInactiveColoursWithoutFocus();
    void composedTextShowsInPlaceUntilCommitted();
    void textDroppedFromElsewhereGoesInAtTheDropPoint();
    void clickOnTheSelectionPlacesTheCursor();
    void eventsTellEachChange_data();
    void eventsTellEachChange();
    void newTextTellsNoSelectionNobodySees_data();
    void newTextTellsNoSelectionNobodySees();
};

void EditTest::keysEditTheText_data()
{
    // The cursor, the text and the selection are read once, after every stroke of the row has been
    // sent.
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    // One character made of two QChars; the rows that use it check that the keys never stop
    // between its halves.
    const QString emoji = QStringLiteral("🍀");
    QTest::newRow("typing") << QList{Type("01 03")} << "01 03" << 5 << "";
    // "123" with the cursor at 3: Backspace removes the '3' and leaves the cursor at 2.
    QTest::newRow("backspace") << QList{Type("123"), Key(Qt::Key_Backspace)} << "12" << 2 << "";
    // Two Left keys bring the cursor from 3 to 1, so Delete removes the '2'.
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
    // Two Shift+Left from 4 select "34" and leave the cursor at the moving end, 2.
    QTest::newRow("shift selects, typing replaces")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift)} << "1234" << 2
        << "34";
    // The typed "9" takes the place of the selected "34": "129", with the cursor after it at 3.
    QTest::newRow("typing over a selection")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift), Type("9")}
        << "129" << 3 << "";
    // Left brings the cursor to 3; Shift+Home then selects from 3 back to 0, leaving the '4' out.
    QTest::newRow("shift+home selects to the start")
        << QList{Type("1234"), Key(Qt::Key_Left), Key(Qt::Key_Home, Shift)} << "1234" << 0 << "123";
    // With "34" selected and the cursor at 2, Left ends the selection at its start, 2, instead of
    // stepping on to 1.
    QTest::newRow("left ends a selection at its start")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift),
                 Key(Qt::Key_Left)}
        << "1234" << 2 << "";
    QTest::newRow("select all, then delete")
        << QList{Type("1234"), Key(Qt::Key_A, Ctrl), Key(Qt::Key_Delete)} << "" << 0 << "";
    // Shift+Left selects "4", Ctrl+X cuts it, and after Home, Ctrl+V puts it in front: "4123",
    // cursor 1.
    QTest::newRow("cut and paste elsewhere")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_X, Ctrl), Key(Qt::Key_Home),
                 Key(Qt::Key_V, Ctrl)}
        << "4123" << 1 << "";
    // Ctrl+A and Ctrl+C copy "12" and leave it in place; pasted at the end it gives "1212", cursor
    // 4.
    QTest::newRow("copy keeps the text")
        << QList{Type("12"), Key(Qt::Key_A, Ctrl), Key(Qt::Key_C, Ctrl), Key(Qt::Key_End),
                 Key(Qt::Key_V, Ctrl)}
        << "1212" << 4 << "";
    QTest::newRow("undo") << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl)} << "12"
                          << 2 << "";
    // The two typed characters form a single undo step: the second undo takes back both, not just
    // the '2'.
    QTest::newRow("undo twice takes back the typing too")
        << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl), Key(Qt::Key_Z, Ctrl)}
        << "" << 0 << "";
    // The cursor moves between "12" and "3" end the typed step, so one undo takes back only the
    // "3".
    QTest::newRow("a cursor move ends a typed step")
        << QList{Type("12"), Key(Qt::Key_Left), Key(Qt::Key_Right), Type("3"), Key(Qt::Key_Z, Ctrl)}
        << "12" << 2 << "";
    // After both undos the box is empty; one Ctrl+Shift+Z redoes one step, the typing, and stops
    // before the backspace.
    QTest::newRow("ctrl+shift+z redoes")
        << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl), Key(Qt::Key_Z, Ctrl),
                 Key(Qt::Key_Z, Ctrl | Shift)}
        << "12" << 2 << "";
    // The first Ctrl+Y redoes the typing to "12", the second redoes the backspace to "1".
    QTest::newRow("ctrl+y redoes step by step")
        << QList{Type("12"),           Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl),
                 Key(Qt::Key_Z, Ctrl), Key(Qt::Key_Y, Ctrl),   Key(Qt::Key_Y, Ctrl)}
        << "1" << 1 << "";
    // Removing the selected "34" and inserting "99" make one step: one undo brings back "1234"
    // with the cursor at 2 and nothing selected.
    QTest::newRow("undo of a paste over a selection")
        << QList{Type("1234"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift), Paste("99"),
                 Key(Qt::Key_Z, Ctrl)}
        << "1234" << 2 << "";
    // Undo brings back "12"; typing "5" then gives "125" and leaves nothing for Ctrl+Y to redo.
    QTest::newRow("a new change drops what could be redone")
        << QList{Type("12"), Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl), Type("5"),
                 Key(Qt::Key_Y, Ctrl)}
        << "125" << 3 << "";
    // On an empty box with no history both keys do nothing.
    QTest::newRow("nothing to undo or redo")
        << QList{Key(Qt::Key_Z, Ctrl), Key(Qt::Key_Y, Ctrl)} << "" << 0 << "";
    // "1" plus the pair is three QChars; Backspace removes the last two together, leaving "1" and
    // the cursor at 1.
    QTest::newRow("backspace removes a whole emoji")
        << QList{Paste("1" + emoji), Key(Qt::Key_Backspace)} << "1" << 1 << "";
    // From 3, the first Left reaches 2, the second jumps over both halves to 0, and Delete then
    // removes the whole pair.
    QTest::newRow("left steps over a whole emoji")
        << QList{Paste(emoji + "2"), Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Delete)}
        << "2" << 0 << "";
    // From 0, Ctrl+Right passes "01" and its space and stops at 3, the start of "03".
    QTest::newRow("ctrl+right to the next word")
        << QList{Type("01 03-25"), Key(Qt::Key_Home), Key(Qt::Key_Right, Ctrl)} << "01 03-25" << 3
        << "";
    // A second Ctrl+Right stops at 5, where the '-' follows the digits, not at the "25" after it.
    QTest::newRow("ctrl+right stops where letters give way to signs")
        << QList{Type("01 03-25"), Key(Qt::Key_Home), Key(Qt::Key_Right, Ctrl),
                 Key(Qt::Key_Right, Ctrl)}
        << "01 03-25" << 5 << "";
    // From 7, Ctrl+Left passes both spaces and "ab" and stops at 3.
    QTest::newRow("ctrl+left over spaces to the word's start")
        << QList{Type("01 ab  "), Key(Qt::Key_Left, Ctrl)} << "01 ab  " << 3 << "";
    // From 5, inside "abc", Ctrl+Left goes to that word's start, 3.
    QTest::newRow("ctrl+left from inside a word")
        << QList{Type("01 abc"), Key(Qt::Key_Left), Key(Qt::Key_Left, Ctrl)} << "01 abc" << 3 << "";
    // From 7, the first Ctrl+Shift+Left stops at 5, where "02" follows the signs, the second at 3,
    // so "¤¤02" ends selected with the cursor at 3.
    QTest::newRow("ctrl+shift+left selects a word")
        << QList{Type("01 ¤¤02"), Key(Qt::Key_Left, Ctrl | Shift), Key(Qt::Key_Left, Ctrl | Shift)}
        << "01 ¤¤02" << 3 << "¤¤02";
    // From 0 the selection takes "01" and the space after it, ending at 3.
    QTest::newRow("ctrl+shift+right selects a word and its spaces")
        << QList{Type("01 03"), Key(Qt::Key_Home), Key(Qt::Key_Right, Ctrl | Shift)} << "01 03" << 3
        << "01 ";
    // From 6, Ctrl+Backspace removes "03 " back to 3.
    QTest::newRow("ctrl+backspace deletes the word before")
        << QList{Type("01 03 "), Key(Qt::Key_Backspace, Ctrl)} << "01 " << 3 << "";
    // From 0, Ctrl+Delete removes "01 " with its space, leaving the cursor at 0.
    QTest::newRow("ctrl+delete deletes the word after")
        << QList{Type("01 03 25"), Key(Qt::Key_Home), Key(Qt::Key_Delete, Ctrl)} << "03 25" << 0
        << "";
    QTest::newRow("ctrl+delete at the end deletes nothing")
        << QList{Type("01"), Key(Qt::Key_Delete, Ctrl)} << "01" << 2 << "";
    // Shift+Left selects "2", Ctrl+Insert copies it, and Shift+Insert at the end pastes it: "122".
    QTest::newRow("ctrl+insert copies, shift+insert pastes")
        << QList{Type("12"), Key(Qt::Key_Left, Shift), Key(Qt::Key_Insert, Ctrl), Key(Qt::Key_End),
                 Key(Qt::Key_Insert, Shift)}
        << "122" << 3 << "";
    // Shift+Right selects "1", Shift+Delete cuts it to "23", and Shift+Insert at the end pastes it
    // back: "231".
    QTest::newRow("shift+delete cuts") << QList{Type("123"),
                                                Key(Qt::Key_Home),
                                                Key(Qt::Key_Right, Shift),
                                                Key(Qt::Key_Delete, Shift),
                                                Key(Qt::Key_End),
                                                Key(Qt::Key_Insert, Shift)}
                                       << "231" << 3 << "";
    // Ctrl+B, Tab and Escape reach the box but change neither text nor cursor.
    QTest::newRow("control keys type nothing")
        << QList{Type("1"), Key(Qt::Key_B, Ctrl), Key(Qt::Key_Tab), Key(Qt::Key_Escape)} << "1" << 1
        << "";
}

// Each row gets a new box, so no history, text or selection carries over from the row before.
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
    // The flag and the selected text must agree: a selection counts only when it holds text.
    QCOMPARE(edit.hasSelectedText(), !selected.isEmpty());
}

// Expected: "1" and "12" from typing; Delete at the end and Left change nothing; setText("12")
// gives the same text and no signal; setText("7") signals; pasting an empty clipboard inserts
// nothing. Three in all.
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
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("1"));
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("12"));
    QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("7"));
}

// setText adds no undo step: Ctrl+Z after it leaves "99" instead of going back to the typed "12".
void EditTest::setTextCannotBeUndone()
{
    Edit edit;
    Show(edit);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    edit.setText(QStringLiteral("99"));
    QTest::keyClick(&edit, Qt::Key_Z, Ctrl);
    QCOMPARE(edit.text(), QStringLiteral("99"));
}

void EditTest::enterAndEscapeAreLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    // Rows are named by each key's code in hexadecimal.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab})
        QTest::addRow("key %x", key) << static_cast<int>(key);
}

void EditTest::enterAndEscapeAreLeftToTheWindow()
{
    QFETCH(int, key);
    Edit edit;
    Show(edit);
    // A key event starts out accepted, so the check below passes only if the box ignores it, which
    // lets Qt pass it on to the widgets above.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Sent directly rather than with QTest::keyClick so that this same event object can be asked
    // whether it was accepted.
    QApplication::sendEvent(&edit, &press);
    QVERIFY(!press.isAccepted());
}

void EditTest::clickPlacesTheCursorAndDragSelects()
{
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("0123456789"));
    edit.setCursorPosition(0);
    // With the cursor at 0, its rectangle's left edge is where the text starts.
    const int start = CursorRect(edit).left();
    const auto width = [&edit](const char *digits) {
        return edit.fontMetrics().horizontalAdvance(QString::fromLatin1(digits));
    };

    // One pixel right of the boundary after "012" lies nearest that boundary, so the cursor goes
    // to 3 and is drawn exactly on it.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(start + width("012") + 1, 12));
    QCOMPARE(edit.cursorPosition(), 3);
    QCOMPARE(CursorRect(edit).left(), start + width("012"));

    // Press on the boundary at 2, move with the left button held to the boundary at 6, release
    // there: the characters 2 to 5 are selected.
    QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(start + width("01"), 12));
    const QPoint end(start + width("012345"), 12);
    // Built by hand so that the move carries the left button in its held buttons, as a drag does.
    QMouseEvent move(QEvent::MouseMove, end, edit.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, end);
    QCOMPARE(edit.selectedText(), QStringLiteral("2345"));

    // A click near the right edge lies past the end of the text, which puts the cursor at its end,
    // 10.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 3, 12));
    QCOMPARE(edit.cursorPosition(), 10);
}

void EditTest::doubleClickSelectsTheWordUnderTheMouse_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("word");
    // "01 ¤02  ab,cd"
    QTest::newRow("digits") << 1 << "01";
    QTest::newRow("signs before digits") << 3 << "¤";
    QTest::newRow("digits after signs") << 4 << "02";
    QTest::newRow("letters before a comma") << 8 << "ab";
    QTest::newRow("a comma between letters") << 10 << ",";
    QTest::newRow("spaces") << 6 << "  ";
}

void EditTest::doubleClickSelectsTheWordUnderTheMouse()
{
    QFETCH(int, character);
    QFETCH(QString, word);
    const QString text = QStringLiteral("01 ¤02  ab,cd");
    Edit edit;
    Show(edit);
    edit.setText(text);
    edit.setCursorPosition(0);
    const QFontMetrics metrics = edit.fontMetrics();
    // The right part of the character, past its middle.
    const int x = CursorRect(edit).left() + metrics.horizontalAdvance(text.left(character + 1)) - 1;
    QTest::mouseDClick(&edit, Qt::LeftButton, {}, QPoint(x, 12));
    QCOMPARE(edit.selectedText(), word);
}

namespace {

struct MenuItem {
    QString Caption;
    // Starts false, so an item counts as enabled only as its action reports.
    bool Enabled = false;
};

// The menu's items as a user reads them; a separator reads "-".
QList<MenuItem> Items(const QMenu &menu)
{
    QList<MenuItem> items;
    for (const QAction *action : menu.actions())
        items.append(
            {action->isSeparator() ? QStringLiteral("-") : action->text(), action->isEnabled()});
    return items;
}

// The active popup if it is a menu; null when no popup is open or it is not a QMenu.
QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// A right click on the box as the window system delivers it.
QMenu *RightClick(Edit &edit, const QPoint &at)
{
    // Sent to the window in window coordinates, so the click goes through the window's own
    // handling of mouse input before it reaches the box.
    QTest::mouseClick(edit.windowHandle(), Qt::RightButton, {}, edit.mapTo(edit.window(), at));
    return OpenMenu();
}

void ClickItem(QMenu &menu, const QString &caption)
{
    for (QAction *action : menu.actions()) {
        // Captions carry their shortcut after a tab, so "&Annuler" matches "&Annuler\tCtrl+Z"; the
        // caption must include its '&' as written.
        if (action->text().startsWith(caption + u'\t')) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            return;
        }
    }
    // QFAIL returns from this helper only; the failure is recorded and the caller's checks still
    // run.
    QFAIL(qPrintable(QStringLiteral("no item ") + caption));
}

} // namespace

void EditTest::rightClickOpensTheEditingMenuAtTheMouse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("undone");
    // Seven flags, one per command in the order named below, separators left out.
    QTest::addColumn<QList<bool>>("enabled");
    // Annuler, Rétablir, Couper, Copier, Coller, Supprimer, Tout sélectionner
    QTest::newRow("empty box, empty clipboard")
        << "" << false << false << "" << false
        << QList{false, false, false, false, false, false, false};
    // The program's setText leaves nothing to undo; the clipboard text enables paste; the text
    // enables select all; with no selection, cut, copy and delete stay off.
    QTest::newRow("text set by the program, clipboard text")
        << "01 03" << false << false << "x" << false
        << QList{false, false, false, false, true, false, true};
    // Typing gives an undo step; with the clipboard empty, paste stays off.
    QTest::newRow("typed text, no selection")
        << "01 03" << true << false << "" << false
        << QList{true, false, false, false, false, false, true};
    // With everything selected, every command but redo is on, select all included.
    QTest::newRow("typed text, all selected") << "01 03" << true << true << "x" << false
                                              << QList{true, false, true, true, true, true, true};
    // After the undo the box is empty, so only redo is on and even select all is off.
    QTest::newRow("typed text, undone") << "01 03" << true << false << "" << true
                                        << QList{false, true, false, false, false, false, false};
}

void EditTest::rightClickOpensTheEditingMenuAtTheMouse()
{
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(bool, selectAll);
    QFETCH(QString, clipboard);
    QFETCH(bool, undone);
    QFETCH(QList<bool>, enabled);
    Edit edit;
    Show(edit);
    if (typed)
        QTest::keyClicks(&edit, text);
    else
        edit.setText(text);
    if (selectAll)
        edit.selectAll();
    if (undone)
        edit.undo();
    QGuiApplication::clipboard()->setText(clipboard);

    const QPoint at(40, 10);
    QMenu *menu = RightClick(edit, at);
    QVERIFY(menu != nullptr);
    // The menu opens with its corner at the clicked point, in screen coordinates.
    QCOMPARE(menu->pos(), edit.mapToGlobal(at));
    const QList<MenuItem> items = Items(*menu);
    // Qt's own captions, in its French translation.
    const QStringList captions = {
        "&Annuler\tCtrl+Z", "&Rétablir\tCtrl+Y", "-", "Co&uper\tCtrl+X",          "Cop&ier\tCtrl+C",
        "Co&ller\tCtrl+V",  "Supprimer\tSuppr",  "-", "Tout sélectionner\tCtrl+A"};
    // Nine entries: two for undo and redo, a separator, four editing commands, a separator, select
    // all.
    QCOMPARE(items.size(), captions.size());
    // Only the commands are gathered, so the list lines up with the seven flags of the row.
    QList<bool> commandsEnabled;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i].Caption, captions[i]);
        if (items[i].Caption != u"-")
            commandsEnabled.append(items[i].Enabled);
    }
    QCOMPARE(commandsEnabled, enabled);
    // Closed so that no popup stays active once the test ends.
    menu->close();
    QVERIFY(OpenMenu() == nullptr);
}

void EditTest::menuCommandsEditTheText_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    // The box holds "01 03" pasted over "7", with "03" selected; the clipboard holds "25".
    QTest::newRow("undo") << "&Annuler"
                          << "7"
                          << ""
                          << "25";
    // Cut removes the selected "03" and puts it on the clipboard in place of "25".
    QTest::newRow("cut") << "Co&uper"
                         << "01 "
                         << ""
                         << "03";
    // Copy puts "03" on the clipboard and leaves both text and selection as they were.
    QTest::newRow("copy") << "Cop&ier"
                          << "01 03"
                          << "03"
                          << "03";
    QTest::newRow("paste") << "Co&ller"
                           << "01 25"
                           << ""
                           << "25";
    // Delete removes "03" but leaves the clipboard's "25" alone.
    QTest::newRow("delete") << "Supprimer"
                            << "01 "
                            << ""
                            << "25";
    QTest::newRow("select all") << "Tout sélectionner"
                                << "01 03"
                                << "01 03"
                                << "25";
}

void EditTest::menuCommandsEditTheText()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("7"));
    edit.selectAll();
    // Pasting over the selected "7" makes the single step that the undo row takes back.
    Press(edit, {Paste("01 03")});
    // From the end, 5, this selects "03", characters 3 and 4.
    QTest::keyClick(&edit, Qt::Key_Left, Ctrl | Shift);
    QGuiApplication::clipboard()->setText(QStringLiteral("25"));
    // The right click must leave the selection in place: the copy row expects "03" still selected
    // after it.
    QMenu *menu = RightClick(edit, QPoint(20, 10));
    QVERIFY(menu != nullptr);
    ClickItem(*menu, item);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // Choosing an item closes the menu.
    QVERIFY(OpenMenu() == nullptr);
}

void EditTest::menuKeysOpenTheMenuAtTheCursor_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void EditTest::menuKeysOpenTheMenuAtTheCursor()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Edit edit;
    Show(edit);
    QTest::keyClicks(&edit, QStringLiteral("01 03"));
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *menu = OpenMenu();
    QVERIFY(menu != nullptr);
    // From the keyboard the menu opens below the caret, at its rectangle's bottom-left corner, not
    // where the mouse is.
    QCOMPARE(menu->pos(), edit.mapToGlobal(CursorRect(edit).bottomLeft()));
    // The same nine entries as the menu a right click opens.
    QCOMPARE(menu->actions().size(), 9);
    menu->close();
}

namespace {

// Whether the cursor's column shows the text colour, as the cursor paints it.
bool CursorDrawn(Edit &edit)
{
    const QRect cursor = CursorRect(edit);
    const QImage image = edit.grab().toImage();
    // Sampled at the cursor's left column halfway down; the test relies on that pixel having the
    // text colour only while the cursor is drawn.
    return image.pixelColor(cursor.left(), cursor.center().y()) ==
           edit.palette().color(QPalette::Text);
}

// The first QTimer child of the box, taken as its blink timer; null if it has none.
QTimer *BlinkTimer(Edit &edit) { return edit.findChild<QTimer *>(); }

// Sets the desktop's flash time for one test, and puts it back after.
class FlashTime {
  public:
    // The desktop's value is saved before it is changed, and the destructor puts it back even when
    // a failed check returns early.
    explicit FlashTime(int milliseconds) : FSaved(QGuiApplication::styleHints()->cursorFlashTime())
    {
        QGuiApplication::styleHints()->setCursorFlashTime(milliseconds);
    }
    ~FlashTime() { QGuiApplication::styleHints()->setCursorFlashTime(FSaved); }
    // Not copyable, so only one object ever puts the saved value back.
    FlashTime(const FlashTime &) = delete;
    FlashTime &operator=(const FlashTime &) = delete;

  private:
    int FSaved;
};

// Two boxes in one window, so that the focus can leave the first.
struct TwoBoxes {
    QWidget Window;
    // Window is declared first, so it exists when these initialisers run; as children of it, both
    // boxes go with it.
    Edit *First = new Edit(&Window);
    Edit *Second = new Edit(&Window);
    TwoBoxes()
    {
        First->setGeometry(0, 0, 209, 24);
        Second->setGeometry(0, 30, 209, 24);
        First->setText(QStringLiteral("01 03"));
        // The cursor sits inside the text, away from both ends, where CursorDrawn samples.
        First->setCursorPosition(2);
    }
};

} // namespace

// Each tick of the blink timer shows or hides the cursor; moving the cursor
// shows it at once; without the focus it is neither drawn nor blinking.
void EditTest::cursorBlinksOnlyWithTheFocus()
{
    const FlashTime flashTime(1000);
    TwoBoxes boxes;
    Edit &edit = *boxes.First;
    boxes.Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&boxes.Window));
    edit.setFocus();
    QTimer *blink = BlinkTimer(edit);
    QVERIFY(blink != nullptr);
    QVERIFY(blink->isActive());
    // Half the flash time of 1000: one tick shows the cursor, the next hides it.
    QCOMPARE(blink->interval(), 500);
    QVERIFY(CursorDrawn(edit));

    // Emits the timer's signal at once, as a tick would, instead of waiting half a second.
    QMetaObject::invokeMethod(blink, "timeout");
    QVERIFY(!CursorDrawn(edit));
    // After a key moves the cursor it is drawn, and two more ticks, hide then show, leave it
    // drawn: the move starts the blink over from shown.
    QTest::keyClick(&edit, Qt::Key_Left);
    QVERIFY(CursorDrawn(edit));
    QMetaObject::invokeMethod(blink, "timeout");
    QMetaObject::invokeMethod(blink, "timeout");
    QVERIFY(CursorDrawn(edit));

    // When the focus goes, the timer stops and the cursor is not drawn.
    boxes.Second->setFocus();
    QVERIFY(!blink->isActive());
    QVERIFY(!CursorDrawn(edit));
}

void EditTest::steadyCursorWhenTheDesktopWantsIt()
{
    // A flash time of zero means no blinking: the timer stays idle and the cursor is drawn
    // steadily.
    const FlashTime flashTime(0);
    TwoBoxes boxes;
    boxes.Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&boxes.Window));
    boxes.First->setFocus();
    QVERIFY(!BlinkTimer(*boxes.First)->isActive());
    QVERIFY(CursorDrawn(*boxes.First));
}

// Selecting by the mouse or the keyboard offers the text as the primary
// selection; a middle click pastes it where the mouse is.
void EditTest::selectionGoesToThePrimarySelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("this platform has no primary selection");
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("01 03"));
    edit.setCursorPosition(0);
    const int start = CursorRect(edit).left();
    const int digit = edit.fontMetrics().horizontalAdvance(u'0');
    // Four digit widths from the start lands in "03", so the double click selects that word.
    QTest::mouseDClick(&edit, Qt::LeftButton, {}, QPoint(start + 4 * digit, 12));
    // Polled, giving the clipboard time to take the new selection.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("03"));
    QTest::keyClick(&edit, Qt::Key_Home);
    // A keyboard selection of "0" replaces the word selected by the mouse.
    QTest::keyClick(&edit, Qt::Key_Right, Shift);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("0"));

    // The middle click past the end inserts the primary selection "0" there: "01 030".
    QTest::mouseClick(&edit, Qt::MiddleButton, {}, QPoint(edit.width() - 3, 12));
    QCOMPARE(edit.text(), QStringLiteral("01 030"));
}

void EditTest::tabbingInSelectsTheText()
{
    QWidget window;
    auto *before = new Edit(&window);
    auto *edit = new Edit(&window);
    edit->move(0, 30);
    edit->setText(QStringLiteral("01 03"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    // Tab moves the focus from the first box to the second, and tabbing in selects its whole text.
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), QStringLiteral("01 03"));

    edit->setCursorPosition(1);
    before->setFocus();
    // A focus given as a click gives it does not select the text, unlike tabbing in.
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(!edit->hasSelectedText());
}

// The cursor stays inside the box wherever it goes in a text far wider than
// the box, and the text shown is the one around it.
void EditTest::viewFollowsTheCursorThroughALongText()
{
    Edit edit;
    Show(edit);
    // The box's own rectangle, in its own coordinates, as the cursor's rectangle is.
    const QRect inside = edit.rect();
    // setText leaves the cursor at the end, a million characters in; the view must have followed
    // it there.
    edit.setText(QString(1'000'000, u'7') + QStringLiteral("42"));
    QVERIFY(inside.contains(CursorRect(edit)));
    // Backspace removes the '2', leaving "74" at the end, and the view still holds the cursor.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text().right(2), QStringLiteral("74"));
    QVERIFY(inside.contains(CursorRect(edit)));

    QTest::keyClick(&edit, Qt::Key_Home);
    const QRect atStart = CursorRect(edit);
    QVERIFY(inside.contains(atStart));
    QTest::keyClick(&edit, Qt::Key_Right);
    // At the start one Right moves the caret by exactly one '7', so the view stays where it is.
    QCOMPARE(CursorRect(edit).left(), atStart.left() + edit.fontMetrics().horizontalAdvance(u'7'));

    // With the view at the start, a click near the right edge lands on a character in view: past
    // the tenth, far from the end of the text.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 3, 12));
    QVERIFY(edit.cursorPosition() > 10);
    QVERIFY(edit.cursorPosition() < 1000);
}

void EditTest::paintsAsALineEditDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("a draw") << "01 03 25 38 47 01 02";
    QTest::newRow("a verification") << "01-03-25-38-47 ¤01 ¤02 ";
    // Control characters must be painted exactly as a stock line edit paints them.
    QTest::newRow("control characters") << QStringLiteral("01\u000103\n25");
}

// Without the focus, neither box draws a cursor: the pictures must match.
void EditTest::paintsAsALineEditDoes()
{
    QFETCH(QString, text);
    QWidget window;
    auto *edit = new Edit(&window);
    auto *lineEdit = new QLineEdit(&window);
    // Both boxes get the same size so their pictures can be compared pixel for pixel.
    for (QWidget *box : std::initializer_list<QWidget *>{edit, lineEdit})
        box->setGeometry(0, 0, 209, 24);
    // Moved down so the two boxes do not overlap in the window.
    lineEdit->move(0, 30);
    auto *focusHolder = new QLineEdit(&window);
    focusHolder->move(0, 60);
    // A third box holds the focus, so neither compared box has it.
    focusHolder->setFocus();
    edit->setText(text);
    lineEdit->setText(text);
    lineEdit->setCursorPosition(0);
    // Both at the start, so both show the text from its first character.
    edit->setCursorPosition(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Images are equal only when size, format and every pixel agree.
    QCOMPARE(edit->grab().toImage(), lineEdit->grab().toImage());
}

void EditTest::screenReadersSeeAnEditableText()
{
    Edit edit;
    edit.setAccessibleName(QStringLiteral("Combinaison gagnante"));
    edit.setText(QStringLiteral("01 03"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(accessible != nullptr);
    // Reported as an editable text, as a stock line edit is.
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Combinaison gagnante"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("01 03"));
}

void EditTest::textInterfaceReadsAtAnOffset_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int character = QAccessible::CharBoundary;
    const int word = QAccessible::WordBoundary;
    const int line = QAccessible::LineBoundary;
    // The box holds "01 03 ¤25".
    QTest::newRow("first character") << character << 0 << "0" << 0 << 1;
    QTest::newRow("the star sign") << character << 6 << "¤" << 6 << 7;
    QTest::newRow("word at its start") << word << 3 << "03" << 3 << 5;
    QTest::newRow("word from its middle") << word << 1 << "01" << 0 << 2;
    // The one line of the box is the whole text, 0 to 9, from any offset.
    QTest::newRow("the line, whatever the offset") << line << 4 << "01 03 ¤25" << 0 << 9;
}

void EditTest::textInterfaceReadsAtAnOffset()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(int, start);
    QFETCH(int, end);
    Edit edit;
    edit.setText(QStringLiteral("01 03 ¤25"));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    QVERIFY(text != nullptr);
    // Set to -1 first, so the checks fail if the interface leaves them unwritten.
    int startOffset = -1;
    int endOffset = -1;
    QCOMPARE(text->textAtOffset(offset, static_cast<QAccessible::TextBoundaryType>(boundary),
                                &startOffset, &endOffset),
             at);
    QCOMPARE(startOffset, start);
    QCOMPARE(endOffset, end);
}

void EditTest::textInterfaceFollowsTheCursorAndSelection()
{
    Edit edit;
    Show(edit);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text != nullptr);
    QVERIFY(accessible->state().editable);
    QVERIFY(!accessible->state().readOnly);
    QCOMPARE(text->characterCount(), 0);

    QTest::keyClicks(&edit, QStringLiteral("01 03 25"));
    QTest::keyClick(&edit, Qt::Key_Left, Shift);
    QTest::keyClick(&edit, Qt::Key_Left, Shift);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("01 03 25"));
    // Eight typed characters put the cursor at 8; two Shift+Left bring it to 6 and select 6 to 8.
    QCOMPARE(text->cursorPosition(), 6);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 6);
    QCOMPARE(end, 8);

    // Selection 0 is set to characters 0 and 1, which the box then reports as its own selection.
    text->setSelection(0, 0, 2);
    QCOMPARE(edit.selectedText(), QStringLiteral("01"));
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(3);
    QCOMPARE(edit.cursorPosition(), 3);

    // The character rectangles lie where the characters are painted.
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    QVERIFY(!first.isEmpty());
    // QRect::right() is left plus width minus one, so the second character starts on the very next
    // pixel: no gap, no overlap.
    QCOMPARE(second.left(), first.right() + 1);
    QCOMPARE(text->offsetAtPoint(second.center()), 1);
    // offsetAtPoint takes screen coordinates; a point left of the box lies on no character.
    QCOMPARE(text->offsetAtPoint(edit.mapToGlobal(QPoint(-5, 5))), -1);
}

void EditTest::editableTextInterfaceEditsAsTheUserDoes()
{
    Edit edit;
    edit.setText(QStringLiteral("01 03"));
    QSignalSpy changes(&edit, &Edit::textChanged);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable != nullptr);
    // Offset 5 is the end of "01 03", so the text is appended.
    editable->insertText(5, QStringLiteral(" 25"));
    QCOMPARE(edit.text(), QStringLiteral("01 03 25"));
    // The end is exclusive: characters 0 to 2, "01 ", are removed.
    editable->deleteText(0, 3);
    QCOMPARE(edit.text(), QStringLiteral("03 25"));
    // Characters 0 and 1, "03", give way to "47".
    editable->replaceText(0, 2, QStringLiteral("47"));
    QCOMPARE(edit.text(), QStringLiteral("47 25"));
    accessible->setText(QAccessible::Value, QStringLiteral("11"));
    QCOMPARE(edit.text(), QStringLiteral("11"));
    // One signal for each of the four edits.
    QCOMPARE(changes.size(), 4);
    // Unlike the program's setText, a value set through accessibility is undoable: one undo takes
    // back only that last change, back to "47 25".
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("47 25"));
}

namespace {
// Whether `image` holds a pixel of `colour`.
bool Holds(const QImage &image, const QColor &colour)
{
    // Stops at the first pixel of exactly that colour; a blend does not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The rightmost column of `image` holding the text colour.
int RightmostInk(const QImage &image, const QColor &ink)
{
    // Columns are scanned from the right, so the first column found holding the colour is the
    // rightmost one; -1 when none does.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == ink)
                return x;
    return -1;
}
} // namespace

void EditTest::selectionStaysInTheInactiveColoursWithoutFocus()
{
    QWidget window;
    auto *edit = new Edit(&window);
    edit->setGeometry(0, 0, 209, 24);
    auto *other = new QLineEdit(&window);
    other->move(0, 30);
    // Two distinct colours, so an exact pixel match tells which palette group painted the
    // selection.
    const QColor active(0, 0, 160);
    const QColor inactive(0, 160, 0);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, active);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactive);
    edit->setPalette(palette);
    edit->setText(QStringLiteral("01 03 25"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Characters 3 and 4, "03", selected while the box has the focus.
    edit->setSelection(3, 2);
    QVERIFY(Holds(edit->grab().toImage(), active));

    // The box keeps its selection after the focus goes, but paints it in the inactive highlight
    // only.
    other->setFocus();
    QCOMPARE(edit->selectedText(), QStringLiteral("03"));
    const QImage unfocused = edit->grab().toImage();
    QVERIFY(Holds(unfocused, inactive));
    QVERIFY(!Holds(unfocused, active));

    // Moving the cursor ends the selection, so no highlight is left.
    edit->setCursorPosition(0);
    QVERIFY(!Holds(edit->grab().toImage(), inactive));
}

// An input method's composition moves the rest of the line aside, and
// becomes text, undoable as typing is, only when committed.
void EditTest::composedTextShowsInPlaceUntilCommitted()
{
    Edit edit;
    Show(edit);
    edit.setFocus();
    QFont font = edit.font();
    // Without antialiasing the glyphs' pixels take exactly the text colour, which RightmostInk
    // needs to find them.
    font.setStyleStrategy(QFont::NoAntialias);
    edit.setFont(font);
    edit.setText(QStringLiteral("01 25"));
    edit.setCursorPosition(3);
    const QColor ink = edit.palette().color(QPalette::Text);
    // The rightmost ink of "01 25", measured before any composition.
    const int before = RightmostInk(edit.grab().toImage(), ink);
    QSignalSpy changes(&edit, &Edit::textChanged);

    // A composition of "03 " with no attributes: shown at the cursor, but neither the text nor the
    // signal changes.
    QInputMethodEvent composing(QStringLiteral("03 "), {});
    QCoreApplication::sendEvent(&edit, &composing);
    QCOMPARE(edit.text(), QStringLiteral("01 25"));
    QCOMPARE(changes.size(), 0);
    const int shifted = RightmostInk(edit.grab().toImage(), ink);
    // The line's end moves right by at least the composition's width, one pixel less for rounding.
    QVERIFY2(shifted >= before + edit.fontMetrics().horizontalAdvance(QStringLiteral("03 ")) - 1,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(shifted)));

    QInputMethodEvent committed;
    // Committing inserts "03 " at 3 and moves the cursor past it to 6, with one change signal and
    // the same painting as the composition.
    committed.setCommitString(QStringLiteral("03 "));
    QCoreApplication::sendEvent(&edit, &committed);
    QCOMPARE(edit.text(), QStringLiteral("01 03 25"));
    QCOMPARE(edit.cursorPosition(), 6);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(RightmostInk(edit.grab().toImage(), ink), shifted);
    // One undo takes back the committed text as a whole.
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("01 25"));
}

void EditTest::textDroppedFromElsewhereGoesInAtTheDropPoint()
{
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("01 03"));
    // Taken before the drag, at the boundary between "01 " and "03".
    const QPoint at = PointAt(edit, 3);
    QMimeData dropped;
    dropped.setText(QStringLiteral("25 "));
    // The box must accept the entry for the drag to go on; plain text is accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &drop);
    QVERIFY(drop.isAccepted());
    // The dropped text goes in at 3 and is left selected.
    QCOMPARE(edit.text(), QStringLiteral("01 25 03"));
    QCOMPARE(edit.selectedText(), QStringLiteral("25 "));
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("01 03"));

    QMimeData picture;
    // Data holding only a picture, no text, is refused as soon as it enters.
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QDragEnterEvent refused(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &refused);
    QVERIFY(!refused.isAccepted());
}

// A press on the selection waits to see whether a drag follows; released
// where it was, it is a click that places the cursor.
void EditTest::clickOnTheSelectionPlacesTheCursor()
{
    Edit edit;
    Show(edit);
    edit.setText(QStringLiteral("01 03 25"));
    // PointAt moves the cursor, which ends a selection as seen above, so it runs before selectAll.
    const QPoint at = PointAt(edit, 4);
    edit.selectAll();
    // The press alone leaves the whole selection in place.
    QTest::mousePress(&edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit.selectedText(), QStringLiteral("01 03 25"));
    // Released where it was pressed, it places the cursor at 4 and ends the selection.
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, at);
    QVERIFY(!edit.hasSelectedText());
    QCOMPARE(edit.cursorPosition(), 4);
}

void EditTest::eventsTellEachChange_data()
{
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QStringList>("events");
    // The box holds "01 03", the cursor at its end.
    QTest::newRow("typing") << QList{Type("4")}
                            << QStringList{"insert 5 \"4\"", "value", "caret 6"};
    QTest::newRow("backspace") << QList{Key(Qt::Key_Backspace)}
                               << QStringList{"remove 4 \"3\"", "value", "caret 4"};
    QTest::newRow("moving") << QList{Key(Qt::Key_Home)} << QStringList{"caret 0"};
    QTest::newRow("selecting") << QList{Key(Qt::Key_Left, Shift)}
                               << QStringList{"select 4-5", "caret 4"};
    // The whole text is removed in one event and "7" inserted in another; an empty selection at 1
    // is then told before the caret.
    QTest::newRow("select all, then typing over it")
        << QList{Key(Qt::Key_A, Ctrl), Type("7")}
        << QStringList{"select 0-5", "remove 0 \"01 03\"", "insert 0 \"7\"",
                       "value",      "select 1-1",         "caret 1"};
    // Each Left tells its own caret, 4 then 3; the paste goes in at 3 and leaves the caret at 6.
    QTest::newRow("a paste in the middle")
        << QList{Key(Qt::Key_Left), Key(Qt::Key_Left), Paste("25 ")}
        << QStringList{"caret 4", "caret 3", "insert 3 \"25 \"", "value", "caret 6"};
    // The undo tells the removed "3" going back in at 4, caret 5.
    QTest::newRow("undo") << QList{Key(Qt::Key_Backspace), Key(Qt::Key_Z, Ctrl)}
                          << QStringList{"remove 4 \"3\"", "value", "caret 4",
                                         "insert 4 \"3\"", "value", "caret 5"};
    // End leaves the cursor where it was, at the end, and Delete there removes nothing, so no
    // event is told.
    QTest::newRow("nothing changes, nothing told")
        << QList{Key(Qt::Key_End), Key(Qt::Key_Delete)} << QStringList{};
}

// The events a stock line edit sends, so that a screen reader speaks what
// was typed, deleted, selected, and where the caret went. The keys go to a
// box with the focus, as a user's do: what a box without it tells differs,
// and the window manager activates a new window only some time after it
// shows.
void EditTest::eventsTellEachChange()
{
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QStringList, events);
    if (!AccessibleEvents::BridgeActive())
        QSKIP("needs an X display and the accessibility bus: see EditTests.AccessibleEvents");
    Edit edit;
    Show(edit);
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    QVERIFY(edit.hasFocus());
    edit.setText(QStringLiteral("01 03"));
    AccessibleEvents told;
    Press(edit, strokes);
    QCOMPARE(told.Take(&edit), events);
}

void EditTest::newTextTellsNoSelectionNobodySees_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QStringList>("events");
    // Both rows tell the old text removed, the new one inserted, and the value changed; they
    // differ only in what follows.
    const QStringList replaced{"remove 0 \"01 03\"", "insert 0 \"01-38\"", "value"};
    QTest::newRow("the box has the focus")
        << true << replaced + QStringList{"select 5-5", "caret 5"};
    QTest::newRow("another box has it") << false << replaced + QStringList{"caret 5"};
}

// A box keeps its selection when the focus leaves it. A new text ends that
// selection; told while another box has the focus, a screen reader would
// speak "unselected" over what the user is doing there.
void EditTest::newTextTellsNoSelectionNobodySees()
{
    QFETCH(bool, focused);
    QFETCH(QStringList, events);
    if (!AccessibleEvents::BridgeActive())
        QSKIP("needs an X display and the accessibility bus: see EditTests.AccessibleEvents");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new Edit;
    auto *other = new Edit;
    layout->addWidget(edit);
    layout->addWidget(other);
    // Show sizes the window for one box; it is made taller at once to hold both.
    Show(window);
    window.resize(209, 60);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setText(QStringLiteral("01 03"));
    edit->setFocus();
    // Selected while focused; the selection stays when the focus moves to the other box.
    edit->selectAll();
    if (!focused)
        other->setFocus();
    QCOMPARE(edit->hasFocus(), focused);
    QVERIFY(edit->hasSelectedText());
    AccessibleEvents told;
    edit->setText(QStringLiteral("01-38"));
    QCOMPARE(told.Take(edit), events);
}

CARLUNE_COMPONENT_TEST_MAIN(EditTest)
#include "EditTest.moc"
