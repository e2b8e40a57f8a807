// Registers, once, the accessibility interface a component offers in place
// of Qt's default one.
#pragma once

#include <QAccessible>

namespace QtSupport {

// `Accessible` is built from a `Widget *`; the registry owns what it makes.
template <typename Widget, typename Accessible> void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            if (auto *widget = qobject_cast<Widget *>(object))
                return new Accessible(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// Plain frames and plain widgets, which only hold other controls, become
// groupings: a panel for AT-SPI, where Qt would make them unnamed frames that
// a screen reader takes for windows of their own.
void InstallGroupingAccessibility();

} // namespace QtSupport
