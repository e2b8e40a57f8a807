// A message a screen reader speaks at once, while the keyboard focus stays
// where it is: the control's change that a sighted user sees elsewhere.
#pragma once

#include <QString>

class QWidget;

namespace QtSupport {

// Speaks `text` on behalf of `source`, the control that has the focus. The
// message is a passing text object that takes the accessible focus for a
// moment: a screen reader reads an object's focus, not a text changing in a
// control that does not have it. Nothing is shown; without an active
// accessibility bridge nothing happens.
void Announce(QWidget *source, const QString &text);

} // namespace QtSupport
