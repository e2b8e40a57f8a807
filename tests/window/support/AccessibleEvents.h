// Records the accessibility events that widgets send, as the platform's
// bridge would receive them, each told as a short line of text.
#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QTest>

class AccessibleEvents {
  public:
    // Widgets send events only while Qt's bridge to the accessibility bus is
    // active: on an X display with the bus up (tests/support/with-accessibility-bus.sh).
    static bool BridgeActive()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    }

    // The events are taken from the bridge while the recorder lives.
    AccessibleEvents()
    {
        Current() = this;
        FPrevious = QAccessible::installUpdateHandler(&Record);
    }
    ~AccessibleEvents()
    {
        QAccessible::installUpdateHandler(FPrevious);
        Current() = nullptr;
    }
    AccessibleEvents(const AccessibleEvents &) = delete;
    AccessibleEvents &operator=(const AccessibleEvents &) = delete;

    // Events sent for `object` since the last call, oldest first.
    QStringList Take(const QObject *object) { return TakeFor(object); }
    // Events sent for the cells of `table`, each followed by the cell's text.
    QStringList TakeCells(QAccessibleInterface *table) { return TakeFor(table); }

  private:
    QStringList TakeFor(const void *source)
    {
        QStringList taken;
        for (qsizetype i = 0; i < FEvents.size();) {
            if (FEvents[i].first == source)
                taken.append(FEvents.takeAt(i).second);
            else
                ++i;
        }
        return taken;
    }

    static AccessibleEvents *&Current()
    {
        static AccessibleEvents *current = nullptr;
        return current;
    }

    static QString Quoted(const QString &text) { return u'"' + text + u'"'; }

    static QString Told(QAccessibleEvent *event)
    {
        switch (event->type()) {
        case QAccessible::TextInserted: {
            auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
            return QStringLiteral("insert %1 %2")
                .arg(insert->changePosition())
                .arg(Quoted(insert->textInserted()));
        }
        case QAccessible::TextRemoved: {
            auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
            return QStringLiteral("remove %1 %2")
                .arg(remove->changePosition())
                .arg(Quoted(remove->textRemoved()));
        }
        case QAccessible::TextCaretMoved:
            return QStringLiteral("caret %1")
                .arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        case QAccessible::TextSelectionChanged: {
            auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            return QStringLiteral("select %1-%2")
                .arg(selection->selectionStart())
                .arg(selection->selectionEnd());
        }
        case QAccessible::ValueChanged:
            return QStringLiteral("value");
        case QAccessible::NameChanged:
            return QStringLiteral("name");
        case QAccessible::Focus:
            return QStringLiteral("focus");
        case QAccessible::Selection:
            return QStringLiteral("selection");
        default:
            return QStringLiteral("event 0x%1").arg(int(event->type()), 0, 16);
        }
    }

    static void Record(QAccessibleEvent *event)
    {
        AccessibleEvents *self = Current();
        if (self == nullptr)
            return;
        QAccessibleInterface *target = event->accessibleInterface();
        if (event->object() != nullptr || target == nullptr || target->parent() == nullptr) {
            self->FEvents.append({event->object(), Told(event)});
            return;
        }
        // A table cell has no object of its own: tell it by its text.
        self->FEvents.append(
            {target->parent(), Told(event) + u' ' + Quoted(target->text(QAccessible::Name))});
    }

    QAccessible::UpdateHandler FPrevious = nullptr;
    QList<QPair<const void *, QString>> FEvents; // by object, or by table for a cell
};
