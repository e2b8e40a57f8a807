// Fonts given by their character height in pixels.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace Components {

// Makes `family` available from `files` when the system has no such family;
// files that cannot be read are passed over.
void ProvideFontFamily(const QString &family, const QStringList &files);

// `family` at a character height of `pixelSize`; when the family is missing
// the nearest sans-serif font stands in.
QFont PixelFont(const QString &family, int pixelSize);

} // namespace Components
