#include "window/components/Picture.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace Components {

void Picture::contextMenuEvent(QContextMenuEvent *event)
{
    if (FPopupMenu == nullptr) {
        QLabel::contextMenuEvent(event);
        return;
    }
    FPopupMenu->popup(event->globalPos());
}

} // namespace Components
