// The line an edit box shows: which characters of its text are in view,
// laid out once, and where each one lies. Only characters that can show are
// ever laid out, at most one a pixel of the text area, so a text of
// megabytes costs no more to show or move through than a short one.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPaintDevice;

namespace Components {

class EditLine {
  public:
    // The text area's width and font, and the device the text is shown on.
    void SetArea(int width, const QFont &font, const QPaintDevice *device);

    // The first character in view.
    qsizetype First() const { return FFirst; }
    // Past the last character in view.
    qsizetype End(const QString &text) const;
    // The characters in view, laid out as one line; the layout is kept until
    // they or the area change.
    const QTextLayout &Layout(const QString &text) const;

    // From the left of the text area, where the character at `position`
    // begins; a position out of view is taken to the nearest end of the view.
    int X(const QString &text, qsizetype position) const;
    // The position in view nearest to `x`.
    qsizetype PositionAt(const QString &text, int x) const;
    // The position of the character in view under `x`.
    qsizetype CharacterAt(const QString &text, int x) const;

    // Scrolls as little as it takes to show `cursor`, and back as far as
    // the area has room when the text ends short of its right edge.
    void Follow(const QString &text, qsizetype cursor);

  private:
    qsizetype Room() const;
    bool Fits(const QString &text, qsizetype from, qsizetype to) const;
    qsizetype FirstShownEndingAt(const QString &text, qsizetype last) const;
    std::unique_ptr<QTextLayout> LaidOut(const QString &text, qsizetype from, qsizetype to) const;

    int FWidth = 0;
    QFont FFont;
    const QPaintDevice *FDevice = nullptr;
    qsizetype FFirst = 0;
    mutable std::unique_ptr<QTextLayout> FLayout; // of the characters in view
    mutable qsizetype FLaidFirst = -1;
};

} // namespace Components
