#include "window/components/Fonts.h"

#include <QFontDatabase>

namespace Components {

void ProvideFontFamily(const QString &family, const QStringList &files)
{
    if (QFontDatabase::hasFamily(family))
        return;
    for (const QString &file : files)
        QFontDatabase::addApplicationFont(file);
}

QFont PixelFont(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace Components
