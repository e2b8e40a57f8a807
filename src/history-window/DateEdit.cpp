#include "history-window/DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

namespace HistoryWindow {

namespace {

const QString Format = QStringLiteral("dd/MM/yyyy");

bool IsSeparator(QChar key) { return key == u'/' || key == u'.' || key == u'-' || key == u' '; }

// The part is full: no further digit can belong to it ("4" is a day of its
// own, "2" a month of its own).
bool Full(std::size_t part, const QString &digits)
{
    if (part == 2)
        return digits.size() == 4;
    const QChar highestFirst = part == 0 ? u'3' : u'1';
    return digits.size() == 2 || (digits.size() == 1 && digits[0] > highestFirst);
}

// A part that may still become a day (01 to 31) or a month (01 to 12).
bool Possible(std::size_t part, const QString &digits)
{
    if (part == 2)
        return true;
    const int value = digits.toInt();
    return value <= (part == 0 ? 31 : 12) && !(digits.size() == 2 && value == 0);
}

// Shift, Control, Alt and the like pressed alone: a French keyboard types
// its digits and "/" with Shift, which is no key of the date.
bool IsModifierAlone(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(Format);
    // The date is set by this box once typed, never a half-typed one by Qt.
    setKeyboardTracking(false);
}

QSize DateEdit::sizeHint() const
{
    QSize hint = QDateEdit::sizeHint();
    hint.setWidth(WidthForWidestDate(hint.width(), hint.height()));
    return hint;
}

QSize DateEdit::minimumSizeHint() const
{
    QSize hint = QDateEdit::minimumSizeHint();
    hint.setWidth(WidthForWidestDate(hint.width(), hint.height()));
    return hint;
}

int DateEdit::EditFieldWidth(int width, int height) const
{
    const QRect box(0, 0, width, height);
    if (calendarPopup()) {
        // As QDateTimeEdit places its line edit beside the calendar's button.
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.rect = box;
        option.editable = true;
        option.subControls = QStyle::SC_ComboBoxEditField;
        return style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width();
    }
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.rect = box;
    return style()
        ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this)
        .width();
}

int DateEdit::WidthForWidestDate(int width, int height) const
{
    const QLineEdit *line = lineEdit();
    const QFontMetrics metrics(line->font());
    // The widest date: the format's digits all the widest digit, or a bound
    // of the range if wider.
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    QString widest = textFromDateTime(dateTime());
    for (QChar &c : widest)
        if (c.isDigit())
            c = widestDigit;
    int text = metrics.horizontalAdvance(widest);
    for (const QDateTime &bound : {minimumDateTime(), maximumDateTime()})
        text = std::max(text, metrics.horizontalAdvance(textFromDateTime(bound)));
    // What the line edit keeps around its text: its contents' inset in the
    // style (QLineEdit paints within SE_LineEditContents), its text margins,
    // 2 pixels a side and the cursor's pixel (QLineEditPrivate::
    // horizontalMargin and QLineEdit::paintEvent, Qt 6.4; the text scrolls
    // when they do not fit).
    constexpr int SomeWidth = 1000;
    QStyleOptionFrame panel;
    panel.initFrom(line);
    panel.rect = QRect(0, 0, SomeWidth, height);
    panel.lineWidth =
        line->hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, line) : 0;
    const int inset =
        SomeWidth -
        line->style()->subElementRect(QStyle::SE_LineEditContents, &panel, line).width();
    const QMargins margins = line->textMargins();
    const int needed = text + inset + margins.left() + margins.right() + 2 * 2 + 1;
    // The style's edit field grows with the box, but not always pixel for
    // pixel: measured again until it holds the text.
    for (int pass = 0; pass < 4; ++pass) {
        const int field = EditFieldWidth(width, height);
        if (field >= needed)
            break;
        width += needed - field;
    }
    return width;
}

bool DateEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            Commit();
            // The window's order, not QDateTimeEdit's walk through the sections.
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab &&
                                        !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (IsModifierAlone(event)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (modifiers == Qt::NoModifier && text.size() == 1) {
        if (text[0].isDigit() && text[0].unicode() < 0x80) {
            if (!FTyping)
                Start();
            TypeDigit(text[0]);
            return;
        }
        if (IsSeparator(text[0]) && FTyping) {
            TypeSeparator();
            return;
        }
    }
    if (event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier && FTyping) {
        EraseDigit();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FTyping) {
        // As QAbstractSpinBox ends an edit, the date told once, not again.
        Commit();
        emit editingFinished();
        event->ignore();
        return;
    }
    Commit();
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    Commit();
    QDateEdit::focusOutEvent(event);
}

void DateEdit::Start()
{
    TTyping typing;
    switch (currentSection()) {
    case MonthSection:
        typing.Part = Month;
        break;
    case YearSection:
        typing.Part = Year;
        break;
    default:
        typing.Part = Day;
        break;
    }
    FTyping = typing;
}

void DateEdit::TypeDigit(QChar digit)
{
    TTyping &typing = *FTyping;
    QString &digits = typing.Typed[typing.Part];
    if (!Possible(typing.Part, digits + digit))
        return; // "13" as a month: the "3" is not taken
    typing.Touched[typing.Part] = true;
    typing.MovedOn = false;
    digits += digit;
    if (Full(typing.Part, digits)) {
        if (typing.Part == Year) {
            Commit();
            return;
        }
        digits = digits.rightJustified(2, u'0');
        ++typing.Part;
        typing.MovedOn = true;
    }
    ShowTyping();
}

void DateEdit::TypeSeparator()
{
    TTyping &typing = *FTyping;
    QString &digits = typing.Typed[typing.Part];
    if (typing.MovedOn || digits.isEmpty()) {
        // "31/": the day moved on by itself, the "/" says the same.
        typing.MovedOn = false;
        return;
    }
    if (typing.Part == Year) {
        Commit();
        return;
    }
    digits = digits.rightJustified(2, u'0');
    ++typing.Part;
    ShowTyping();
}

void DateEdit::EraseDigit()
{
    TTyping &typing = *FTyping;
    typing.MovedOn = false;
    if (typing.Typed[typing.Part].isEmpty() && typing.Part > Day && typing.Touched[typing.Part - 1])
        --typing.Part;
    typing.Typed[typing.Part].chop(1);
    typing.Touched[typing.Part] = !typing.Typed[typing.Part].isEmpty();
    ShowTyping();
}

QString DateEdit::PartText(const TTyping &typing, std::size_t part) const
{
    if (typing.Touched[part])
        return typing.Typed[part];
    return date().toString(part == Day     ? QStringLiteral("dd")
                           : part == Month ? QStringLiteral("MM")
                                           : QStringLiteral("yyyy"));
}

void DateEdit::ShowTyping()
{
    const TTyping &typing = *FTyping;
    QString text;
    int start = 0;
    int length = 0;
    for (std::size_t part = Day; part <= Year; ++part) {
        const QString shown = PartText(typing, part);
        if (part == typing.Part) {
            start = static_cast<int>(text.size());
            length = static_cast<int>(shown.size());
        }
        text += shown;
        if (part != Year)
            text += u'/';
    }
    // Not validated as Qt's own typing is: the text shows what is typed.
    // Unheard by QDateTimeEdit, which would take the text for a date as the
    // cursor moves.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
    if (typing.Touched[typing.Part])
        lineEdit()->setCursorPosition(start + length);
    else
        lineEdit()->setSelection(start, length); // the next part, to be typed over
}

void DateEdit::Commit()
{
    if (!FTyping)
        return;
    const TTyping typing = *FTyping;
    FTyping.reset();
    const QDate shown = date();
    const auto value = [&](std::size_t part, int kept) {
        if (!typing.Touched[part])
            return kept;
        const int typed = typing.Typed[part].toInt();
        if (part == Year) {
            // Two digits are a year of this century, as "31/12/21" is
            // written; one or three are no year yet.
            if (typing.Typed[part].size() == 2)
                return 2000 + typed;
            return typing.Typed[part].size() == 4 ? typed : kept;
        }
        return typed == 0 ? kept : typed;
    };
    const int year = value(Year, shown.year());
    const int month = value(Month, shown.month());
    const int day = value(Day, shown.day());
    QDate typed(year, month >= 1 && month <= 12 ? month : shown.month(), 1);
    // A day beyond its month is the month's last, as QDateEdit has it.
    typed = typed.addDays(std::min(day, typed.daysInMonth()) - 1);
    setDate(typed); // within the range: the nearest bound
    // setDate leaves the text alone when the date is the same.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(date().toString(Format));
    setSelectedSection(typing.Part == Day     ? DaySection
                       : typing.Part == Month ? MonthSection
                                              : YearSection);
}

} // namespace HistoryWindow
