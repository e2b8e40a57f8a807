#include "window/components/Form.h"

#include "qt-support/AccessibleFactory.h"

#include <QAccessible>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace Components {

Form::Form(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    QtSupport::InstallGroupingAccessibility();
}

bool Form::event(QEvent *event)
{
    // Back from a message box, a screen reader hears the window's title
    // alone: tell it again where the focus is, once the activation is told.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &Form::TellFocus, Qt::QueuedConnection);
    return QWidget::event(event);
}

void Form::TellFocus()
{
    QWidget *focus = focusWidget();
    if (!QAccessible::isActive() || focus == nullptr || !isActiveWindow())
        return;
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(focus);
    if (focused == nullptr)
        return;
    // A control whose children take the focus, as a grid's cell does.
    if (QAccessibleInterface *child = focused->focusChild())
        focused = child;
    QAccessibleEvent told(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&told);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    emit aboutToShow();
    if (!FPlaced) {
        MoveToDesktopCentre();
        FPlaced = true;
        // The first focus shows as the keyboard's, as it would once Tab has
        // moved it: the window may be used without a mouse from the start.
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
}

// A layout aligns the controls before the widget itself sees the event. The
// size a hidden window is given reaches its controls only while it is being
// shown, after this event, so nothing is reported until then.
void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        emit resized();
}

void Form::MoveToDesktopCentre()
{
    const QRect desktop = screen()->virtualGeometry();
    const QSize window = frameGeometry().size();
    move(desktop.x() + std::max(0, (desktop.width() - window.width()) / 2),
         desktop.y() + std::max(0, (desktop.height() - window.height()) / 2));
}

} // namespace Components
