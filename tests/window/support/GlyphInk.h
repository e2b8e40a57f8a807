// Reads single glyphs back from a rendered image: whether a hyphen left ink
// in the middle of its advance, and whether a degree sign is a closed ring.
// Qt only, so that a test of stock Qt can use it too.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace GlyphInk {

// Ink is any pixel clearly off the paper colour, smoothed edges included.
inline bool Inked(const QImage &image, int x, int y, const QColor &paper)
{
    const QColor pixel = image.pixelColor(x, y);
    return qAbs(pixel.red() - paper.red()) + qAbs(pixel.green() - paper.green()) +
               qAbs(pixel.blue() - paper.blue()) >
           48;
}

// The image's ink: how far each pixel is off the paper colour, added up, so
// that a thicker stroke weighs more than a thinner one of the same length.
inline qint64 InkOf(const QImage &image, const QColor &paper)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ink += qAbs(pixel.red() - paper.red()) + qAbs(pixel.green() - paper.green()) +
                   qAbs(pixel.blue() - paper.blue());
        }
    }
    return ink;
}

inline bool RowInked(const QImage &image, int y, int left, int right, const QColor &paper)
{
    for (int x = left; x <= right; ++x) {
        if (Inked(image, x, y, paper))
            return true;
    }
    return false;
}

// A glyph's advance: the columns from `left` to `right`, on the rows of
// `rows` (its line or its cell).
struct Advance {
    int Left;
    int Right;
    int Top;
    int Bottom;
};

// Whether the middle half of the advance holds ink: a hyphen's stroke, never
// a neighbour's edge.
inline bool MiddleInked(const QImage &image, const Advance &advance, const QColor &paper)
{
    const int quarter = (advance.Right - advance.Left + 1) / 4;
    for (int y = advance.Top; y <= advance.Bottom; ++y) {
        if (RowInked(image, y, advance.Left + quarter, advance.Right - quarter, paper))
            return true;
    }
    return false;
}

// The ring of a degree sign: its top and bottom inked rows, and whether
// each holds ink in the middle of the ring's width, as a closed ring does.
// A ring cut short ends in the two sides of its last whole row.
struct Ring {
    int Top = -1;
    int Bottom = -1;
    bool ClosedAtTop = false;
    bool ClosedAtBottom = false;

    QString Describe() const
    {
        return QStringLiteral("rows %1 to %2, closed at the top: %3, at the bottom: %4")
            .arg(Top)
            .arg(Bottom)
            .arg(ClosedAtTop ? "yes" : "no")
            .arg(ClosedAtBottom ? "yes" : "no");
    }
};

inline Ring ReadRing(const QImage &image, const Advance &advance, const QColor &paper)
{
    Ring ring;
    int left = advance.Right;
    int right = advance.Left;
    for (int y = advance.Top; y <= advance.Bottom; ++y) {
        for (int x = advance.Left; x <= advance.Right; ++x) {
            if (Inked(image, x, y, paper)) {
                ring.Top = ring.Top < 0 ? y : ring.Top;
                ring.Bottom = y;
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    if (ring.Top < 0)
        return ring;
    const int middleLeft = (left + right) / 2;
    const int middleRight = (left + right + 1) / 2;
    ring.ClosedAtTop = RowInked(image, ring.Top, middleLeft, middleRight, paper);
    ring.ClosedAtBottom = RowInked(image, ring.Bottom, middleLeft, middleRight, paper);
    return ring;
}

} // namespace GlyphInk
