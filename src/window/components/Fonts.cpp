/*
 * Registers font files when a family is missing, builds fonts sized in pixels, and condenses a
 * label's font one percent at a time until the label ends at a given edge.
 */
#include "window/components/Fonts.h"

#include <QFontDatabase>
#include <QLabel>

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

void SizeLabelWithin(QLabel *label, int right)
{
    label->adjustSize();
    QFont font = label->font();
    // Stops at the first stretch that fits, or after LeastStretch has been tried, even if the
    // label still overflows.
    for (int stretch = 99; label->geometry().right() > right && stretch >= LeastStretch;
         --stretch) {
        font.setStretch(stretch);
        label->setFont(font);
        label->adjustSize();
    }
}

} // namespace Components
