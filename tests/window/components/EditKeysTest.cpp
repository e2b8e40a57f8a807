// The keys of the edit box on its buffer alone, without a widget: what each
// key does to a text, its cursor and its selection, and the keys it leaves
// to the box or to the window.
#include "window/components/EditKeys.h"

#include "window/components/EditBuffer.h"

#include <QKeyEvent>
#include <QTest>

using Components::EditBuffer;
namespace EditKeys = Components::EditKeys;

namespace {

// A key with its modifiers and the text it types.
struct Stroke {
    // Text is what the key event reports as typed. It stays empty for keys that type nothing.
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QString Text;
};

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// The outcome tells what a key asked for: nothing, a change to the buffer, or a clipboard or menu
// action that the buffer cannot carry out alone.
constexpr auto Ignored = EditKeys::Outcome::Ignored;
constexpr auto Edited = EditKeys::Outcome::Edited;
constexpr auto Copy = EditKeys::Outcome::Copy;
constexpr auto Cut = EditKeys::Outcome::Cut;
constexpr auto Paste = EditKeys::Outcome::Paste;
constexpr auto Menu = EditKeys::Outcome::Menu;

Stroke Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    return {key, modifiers, text};
}
// A character key, as the keyboard sends it unshifted.
Stroke Type(char character, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // asciiToKey gives the key for the character, and the text is that same character unshifted.
    // For example, Type('c', Ctrl) sends Key_C with Control and the text "c".
    return {QTest::asciiToKey(character), modifiers, QString(QChar::fromLatin1(character))};
}

// A buffer's text, cursor and selection in one string: the text with `|`
// at the cursor and, when something is selected, `^` at the selection's
// other end.
QString State(const EditBuffer &buffer)
{
    QString state = buffer.Text();
    const qsizetype cursor = buffer.Cursor();
    const qsizetype anchor = buffer.Anchor();
    // The later mark goes in first so the earlier position stays valid. With text "1234", anchor 1
    // and cursor 3, '|' goes in at 3 to make "123|4", then '^' goes in at 1 to make "1^23|4". When
    // anchor equals cursor, no '^' is written.
    if (anchor > cursor)
        state.insert(anchor, u'^');
    state.insert(cursor, u'|');
    if (anchor < cursor)
        state.insert(anchor, u'^');
    return state;
}

// The reverse of State(): each mark's position is counted in the text without the marks, so in
// "1^23|4" the anchor is 1 and the cursor is 3. A string with no '^' leaves nothing selected.
void SetState(EditBuffer &buffer, const QString &state)
{
    QString text;
    qsizetype cursor = -1;
    qsizetype anchor = -1;
    for (const QChar character : state) {
        if (character == u'|')
            cursor = text.size();
        else if (character == u'^')
            anchor = text.size();
        else
            text.append(character);
    }
    // SetText leaves the cursor at the end of the text, so the selection is set afterwards. Select
    // takes the anchor first and the cursor second.
    buffer.SetText(text);
    buffer.Select(anchor < 0 ? cursor : anchor, cursor);
}

// Outcomes are compared by name so that a failing row prints a word rather than an enum value.
QString Name(EditKeys::Outcome outcome)
{
    switch (outcome) {
    case EditKeys::Outcome::Ignored:
        return QStringLiteral("ignored");
    case EditKeys::Outcome::Edited:
        return QStringLiteral("edited");
    case EditKeys::Outcome::Copy:
        return QStringLiteral("copy");
    case EditKeys::Outcome::Cut:
        return QStringLiteral("cut");
    case EditKeys::Outcome::Paste:
        return QStringLiteral("paste");
    case EditKeys::Outcome::Menu:
        return QStringLiteral("menu");
    }
    return QStringLiteral("unknown");
}

} // namespace

// These declarations let the custom stroke type and the outcome enum be used as table columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(Stroke)
Q_DECLARE_METATYPE(Components::EditKeys::Outcome)

class EditKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void keysEditTheBuffer_data();
    void keysEditTheBuffer();
};

void EditKeysTest::keysEditTheBuffer_data()
{
    // The buffer before the strokes and after them, as State() writes it;
    // the last stroke gives the outcome.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<EditKeys::Outcome>("outcome");
    QTest::addColumn<QString>("after");

    // The clipboard is the box's: the buffer is left as it was.
    QTest::newRow("ctrl+c") << "1^23|4" << QList{Type('c', Ctrl)} << Copy << "1^23|4";
    // Ctrl+Insert, Shift+Delete and Shift+Insert are the other forms of copy, cut and paste, and
    // they yield the same outcomes.
    QTest::newRow("ctrl+insert") << "1^23|4" << QList{Key(Qt::Key_Insert, Ctrl)} << Copy
                                 << "1^23|4";
    QTest::newRow("ctrl+x") << "1^23|4" << QList{Type('x', Ctrl)} << Cut << "1^23|4";
    QTest::newRow("shift+delete") << "1^23|4" << QList{Key(Qt::Key_Delete, Shift)} << Cut
                                  << "1^23|4";
    QTest::newRow("ctrl+v") << "1234|" << QList{Type('v', Ctrl)} << Paste << "1234|";
    QTest::newRow("shift+insert") << "1234|" << QList{Key(Qt::Key_Insert, Shift)} << Paste
                                  << "1234|";

    // Select-all puts the anchor at the start and the cursor at the end.
    QTest::newRow("ctrl+a") << "12|34" << QList{Type('a', Ctrl)} << Edited << "^1234|";
    // Characters typed one after another make one undo step.
    QTest::newRow("ctrl+z") << "ab|" << QList{Type('x'), Type('y'), Type('z', Ctrl)} << Edited
                            << "ab|";
    // Ctrl+Shift+Z and Ctrl+Y both redo: the typed x is undone and then comes back with the cursor
    // after it.
    QTest::newRow("ctrl+shift+z") << "ab|"
                                  << QList{Type('x'), Type('z', Ctrl), Key(Qt::Key_Z, Ctrl | Shift)}
                                  << Edited << "abx|";
    QTest::newRow("ctrl+y") << "ab|" << QList{Type('x'), Type('z', Ctrl), Type('y', Ctrl)} << Edited
                            << "abx|";
    // An undo with nothing to undo still reports Edited and leaves the text, cursor and selection
    // as they were.
    QTest::newRow("ctrl+z with nothing done") << "a|b" << QList{Type('z', Ctrl)} << Edited << "a|b";

    QTest::newRow("backspace") << "123|" << QList{Key(Qt::Key_Backspace)} << Edited << "12|";
    QTest::newRow("shift+backspace")
        << "123|" << QList{Key(Qt::Key_Backspace, Shift)} << Edited << "12|";
    // At either end, a deletion that removes nothing still counts as an edit.
    QTest::newRow("backspace at the start")
        << "|1" << QList{Key(Qt::Key_Backspace)} << Edited << "|1";
    // A selection is deleted on its own: the character before it stays.
    QTest::newRow("backspace over a selection")
        << "1|23^4" << QList{Key(Qt::Key_Backspace)} << Edited << "1|4";
    // The two code units of a surrogate pair go out together, never one half.
    QTest::newRow("backspace over a surrogate pair")
        << "1🍀|" << QList{Key(Qt::Key_Backspace)} << Edited << "1|";
    QTest::newRow("delete") << "1|23" << QList{Key(Qt::Key_Delete)} << Edited << "1|3";
    QTest::newRow("delete at the end") << "1|" << QList{Key(Qt::Key_Delete)} << Edited << "1|";
    QTest::newRow("delete over a selection")
        << "1^23|4" << QList{Key(Qt::Key_Delete)} << Edited << "1|4";
    QTest::newRow("delete before a surrogate pair")
        << "|🍀2" << QList{Key(Qt::Key_Delete)} << Edited << "|2";
    // Ctrl+Backspace removes the word before the cursor together with the space that follows it,
    // so "01 03 |" becomes "01 |".
    QTest::newRow("ctrl+backspace")
        << "01 03 |" << QList{Key(Qt::Key_Backspace, Ctrl)} << Edited << "01 |";
    // With a selection, only the selection goes, whatever the word boundaries.
    QTest::newRow("ctrl+backspace over a selection")
        << "^01| 03" << QList{Key(Qt::Key_Backspace, Ctrl)} << Edited << "| 03";
    // Ctrl+Delete removes the word after the cursor and the space after that word.
    QTest::newRow("ctrl+delete") << "|01 03 25" << QList{Key(Qt::Key_Delete, Ctrl)} << Edited
                                 << "|03 25";
    QTest::newRow("ctrl+delete at the end")
        << "01|" << QList{Key(Qt::Key_Delete, Ctrl)} << Edited << "01|";

    QTest::newRow("left") << "123|" << QList{Key(Qt::Key_Left)} << Edited << "12|3";
    QTest::newRow("left over a surrogate pair")
        << "1🍀|" << QList{Key(Qt::Key_Left)} << Edited << "1|🍀";
    QTest::newRow("left at the start") << "|12" << QList{Key(Qt::Key_Left)} << Edited << "|12";
    // Without Shift an arrow closes the selection at the end it points to.
    QTest::newRow("left over a selection")
        << "1^23|4" << QList{Key(Qt::Key_Left)} << Edited << "1|234";
    QTest::newRow("right") << "|12" << QList{Key(Qt::Key_Right)} << Edited << "1|2";
    QTest::newRow("right over a selection")
        << "1|23^4" << QList{Key(Qt::Key_Right)} << Edited << "123|4";
    // The anchor stays where the selection began, at 4, while each Shift+Left moves the cursor one
    // step, to 3 and then to 2.
    QTest::newRow("shift+left") << "1234|"
                                << QList{Key(Qt::Key_Left, Shift), Key(Qt::Key_Left, Shift)}
                                << Edited << "12|34^";
    QTest::newRow("shift+right") << "|1234" << QList{Key(Qt::Key_Right, Shift)} << Edited
                                 << "^1|234";
    // Shift moving the cursor back toward the anchor shrinks the selection rather than closing it.
    QTest::newRow("shift+right back over a selection")
        << "1|23^4" << QList{Key(Qt::Key_Right, Shift)} << Edited << "12|3^4";
    QTest::newRow("home") << "12|34" << QList{Key(Qt::Key_Home)} << Edited << "|1234";
    // In a single-line box, Ctrl+Home and Ctrl+End go where Home and End go. A plain End also
    // closes a selection.
    QTest::newRow("ctrl+home") << "12|34" << QList{Key(Qt::Key_Home, Ctrl)} << Edited << "|1234";
    QTest::newRow("end") << "12|34" << QList{Key(Qt::Key_End)} << Edited << "1234|";
    QTest::newRow("ctrl+end") << "1^23|4" << QList{Key(Qt::Key_End, Ctrl)} << Edited << "1234|";
    QTest::newRow("shift+home") << "123|4" << QList{Key(Qt::Key_Home, Shift)} << Edited << "|123^4";
    QTest::newRow("ctrl+shift+home")
        << "123|4" << QList{Key(Qt::Key_Home, Ctrl | Shift)} << Edited << "|123^4";
    QTest::newRow("shift+end") << "1|234" << QList{Key(Qt::Key_End, Shift)} << Edited << "1^234|";
    QTest::newRow("ctrl+shift+end")
        << "1|234" << QList{Key(Qt::Key_End, Ctrl | Shift)} << Edited << "1^234|";

    // A hyphen ends a word as a space does. The first Ctrl+Right stops after "01 " at 3, and the
    // second stops before the hyphen at 5.
    QTest::newRow("ctrl+right") << "|01 03-25"
                                << QList{Key(Qt::Key_Right, Ctrl), Key(Qt::Key_Right, Ctrl)}
                                << Edited << "01 03|-25";
    QTest::newRow("ctrl+left") << "01 ab|c" << QList{Key(Qt::Key_Left, Ctrl)} << Edited
                               << "01 |abc";
    // Ctrl+Left starts from the cursor, not from the selection's near end, and it drops the
    // selection.
    QTest::newRow("ctrl+left over a selection")
        << "0^1 abc|" << QList{Key(Qt::Key_Left, Ctrl)} << Edited << "01 |abc";
    // With Shift, the word jump extends the selection from the old cursor: the anchor stays at 0
    // and the cursor goes to 3.
    QTest::newRow("ctrl+shift+right")
        << "|01 03" << QList{Key(Qt::Key_Right, Ctrl | Shift)} << Edited << "^01 |03";
    QTest::newRow("ctrl+shift+left")
        << "01 03|" << QList{Key(Qt::Key_Left, Ctrl | Shift)} << Edited << "01 |03^";

    // The menu key and Shift+F10 ask for the context menu. A plain F10 is left to the window.
    QTest::newRow("menu key") << "^01|" << QList{Key(Qt::Key_Menu)} << Menu << "^01|";
    QTest::newRow("shift+f10") << "^01|" << QList{Key(Qt::Key_F10, Shift)} << Menu << "^01|";
    QTest::newRow("f10") << "^01|" << QList{Key(Qt::Key_F10)} << Ignored << "^01|";

    QTest::newRow("a character") << "1|2" << QList{Type('x')} << Edited << "1x|2";
    QTest::newRow("a character over a selection")
        << "1|23^4" << QList{Type('x')} << Edited << "1x|4";
    // A shifted key inserts the text its event carries, here the capital X.
    QTest::newRow("a shifted character")
        << "|" << QList{Key(Qt::Key_X, Shift, "X")} << Edited << "X|";
    // With Ctrl or Meta held, a character key that is not a shortcut inserts nothing and is
    // reported as Ignored.
    QTest::newRow("a character with ctrl") << "1|2" << QList{Type('b', Ctrl)} << Ignored << "1|2";
    QTest::newRow("a character with meta")
        << "1|2" << QList{Type('b', Qt::MetaModifier)} << Ignored << "1|2";
    // Enter, Escape and Tab are the window's, though they send a character.
    QTest::newRow("enter") << "1|2" << QList{Key(Qt::Key_Return, {}, "\r")} << Ignored << "1|2";
    QTest::newRow("escape") << "1|2" << QList{Key(Qt::Key_Escape, {}, "\x1b")} << Ignored << "1|2";
    QTest::newRow("tab") << "1|2" << QList{Key(Qt::Key_Tab, {}, "\t")} << Ignored << "1|2";
}

void EditKeysTest::keysEditTheBuffer()
{
    QFETCH(QString, before);
    QFETCH(QList<Stroke>, strokes);
    QFETCH(EditKeys::Outcome, outcome);
    QFETCH(QString, after);

    EditBuffer buffer;
    SetState(buffer, before);
    // This first check proves that SetState and State agree on the starting string before any key
    // is pressed.
    QCOMPARE(State(buffer), before);
    // Each row has at least one stroke, so this starting value is always replaced, and only the
    // last stroke's outcome is compared.
    EditKeys::Outcome last = EditKeys::Outcome::Ignored;
    for (const Stroke &stroke : strokes) {
        const QKeyEvent event(QEvent::KeyPress, stroke.Key, stroke.Modifiers, stroke.Text);
        last = EditKeys::Apply(buffer, event);
    }
    QCOMPARE(Name(last), Name(outcome));
    QCOMPARE(State(buffer), after);
}

QTEST_MAIN(EditKeysTest)
#include "EditKeysTest.moc"
