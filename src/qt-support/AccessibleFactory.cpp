#include "qt-support/AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace QtSupport {

void InstallGroupingAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            // Exactly these classes: a label or a scroll area is a frame too.
            const QMetaObject *type = object->metaObject();
            if (type != &QFrame::staticMetaObject && type != &QWidget::staticMetaObject)
                return nullptr;
            return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace QtSupport
