/*
 * Draws a push button whose icon and caption sit side by side as one block, centred in the button.
 * GroupRect sizes that block from the icon, GlyphSpacing and the caption's width. GlyphRect and
 * CaptionRect split the block, and paintEvent draws both over the style's bevel.
 */
#include "window/components/BitButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace Components {

QRect BitButton::GroupRect() const
{
    const int captionWidth = fontMetrics().horizontalAdvance(text());
    // A 16-pixel icon and a 60-pixel caption make a group 80 wide, as high as the taller of the
    // icon and the font.
    const QSize group(iconSize().width() + GlyphSpacing + captionWidth,
                      std::max(iconSize().height(), fontMetrics().height()));
    QRect area(QPoint(), group);
    area.moveCenter(rect().center());
    return area;
}

QRect BitButton::GlyphRect() const
{
    const QRect group = GroupRect();
    QRect glyph(QPoint(), iconSize());
    glyph.moveCenter(QPoint(0, group.center().y()));
    glyph.moveLeft(group.left());
    return glyph;
}

QRect BitButton::CaptionRect() const
{
    const QRect group = GroupRect();
    return group.adjusted(iconSize().width() + GlyphSpacing, 0, 0, 0);
}

void BitButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // While the button is pressed, icon and caption move by the style's button shift.
    const QPoint pressedShift =
        isDown() ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                 : QPoint();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(GlyphRect().translated(pressedShift), icon().pixmap(iconSize(), mode));
    painter.drawItemText(CaptionRect().translated(pressedShift), Qt::AlignLeft | Qt::AlignVCenter,
                         palette(), isEnabled(), text(), QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame uses the style's focus rectangle for a push button, not the group's
        // rectangle.
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace Components
