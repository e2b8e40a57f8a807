#include "window/components/EditLine.h"

#include <QTextLine>
#include <QTextOption>

#include <algorithm>

namespace Components {

namespace {

// Shown as spaces, as a line edit does, so that no font draws boxes for them.
bool ShownAsSpace(QChar character)
{
    return (character.unicode() < 0x20 && character != u'\t') ||
           character == QChar::LineSeparator || character == QChar::ParagraphSeparator ||
           character == QChar::ObjectReplacementCharacter;
}

QString Shown(const QString &text, qsizetype from, qsizetype to)
{
    QString shown = text.mid(from, to - from);
    std::replace_if(shown.begin(), shown.end(), ShownAsSpace, QChar(u' '));
    return shown;
}

int Width(const QTextLayout &layout) { return qRound(layout.lineAt(0).naturalTextWidth()); }

int XOf(const QTextLayout &layout, qsizetype index)
{
    return qRound(layout.lineAt(0).cursorToX(static_cast<int>(index)));
}

} // namespace

void EditLine::SetArea(int width, const QFont &font, const QPaintDevice *device)
{
    if (width == FWidth && font == FFont && device == FDevice)
        return;
    FWidth = width;
    FFont = font;
    FDevice = device;
    FLayout.reset();
}

// Enough characters to fill the text area: every character that takes room
// takes at least a pixel.
qsizetype EditLine::Room() const { return std::max(FWidth, 0) + 1; }

qsizetype EditLine::End(const QString &text) const
{
    qsizetype length = std::min(Room(), text.size() - FFirst);
    if (length > 0 && text[FFirst + length - 1].isHighSurrogate())
        --length;
    return FFirst + std::max<qsizetype>(length, 0);
}

// The spaces at the end of the line keep their width, as in a line edit.
std::unique_ptr<QTextLayout> EditLine::LaidOut(const QString &text, qsizetype from,
                                               qsizetype to) const
{
    auto layout = std::make_unique<QTextLayout>(Shown(text, from, to), FFont, FDevice);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

const QTextLayout &EditLine::Layout(const QString &text) const
{
    const qsizetype end = End(text);
    if (!FLayout || FLaidFirst != FFirst || FLayout->text() != Shown(text, FFirst, end)) {
        FLayout = LaidOut(text, FFirst, end);
        FLaidFirst = FFirst;
    }
    return *FLayout;
}

int EditLine::X(const QString &text, qsizetype position) const
{
    const QTextLayout &layout = Layout(text);
    return XOf(layout, std::clamp<qsizetype>(position - FFirst, 0, layout.text().size()));
}

qsizetype EditLine::PositionAt(const QString &text, int x) const
{
    return FFirst + Layout(text).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

qsizetype EditLine::CharacterAt(const QString &text, int x) const
{
    return FFirst + Layout(text).lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter);
}

void EditLine::Follow(const QString &text, qsizetype cursor)
{
    FFirst = std::min({FFirst, cursor, text.size()});
    if (!Fits(text, FFirst, cursor))
        FFirst = FirstShownEndingAt(text, cursor);
    if (Fits(text, FFirst, text.size()))
        FFirst = FirstShownEndingAt(text, text.size());
}

// Whether the characters from `from` to `to` fit in the text area.
bool EditLine::Fits(const QString &text, qsizetype from, qsizetype to) const
{
    return to - from < Room() && Width(*LaidOut(text, from, to)) <= FWidth;
}

// The earliest first position in view that still shows `last`: the
// characters before `last` are laid out once, as many as could fit, and
// the one whose left edge leaves the area's width to `last` is looked up.
qsizetype EditLine::FirstShownEndingAt(const QString &text, qsizetype last) const
{
    qsizetype from = std::max<qsizetype>(last - Room() + 1, 0);
    if (from > 0 && from < last && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
        ++from;
    if (from >= last)
        return last;
    const auto layout = LaidOut(text, from, last);
    const int end = XOf(*layout, last - from);
    const int wanted = end - FWidth; // the leftmost edge that still fits
    int index = layout->lineAt(0).xToCursor(wanted, QTextLine::CursorBetweenCharacters);
    while (index < last - from && XOf(*layout, index) < wanted)
        index = layout->nextCursorPosition(index);
    while (index > 0 && XOf(*layout, layout->previousCursorPosition(index)) >= wanted)
        index = layout->previousCursorPosition(index);
    return from + index;
}

} // namespace Components
