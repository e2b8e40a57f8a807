// Fonts given by their character height in pixels.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;

namespace Components {

// Makes `family` available from `files` when the system has no such family;
// files that cannot be read are passed over.
void ProvideFontFamily(const QString &family, const QStringList &files);

// `family` at a character height of `pixelSize`; when the family is missing
// the nearest sans-serif font stands in.
QFont PixelFont(const QString &family, int pixelSize);

// The least width, in percent, to which SizeLabelWithin condenses a font.
inline constexpr int LeastStretch = 80;

// Sizes `label` to its text, condensed as little as it takes to end at or
// before `right` (in its parent's coordinates), and never below LeastStretch:
// a font set wider than the one a layout was drawn with keeps the whole text
// in place of losing its end. A text that fits keeps its font untouched.
void SizeLabelWithin(QLabel *label, int right);

} // namespace Components
