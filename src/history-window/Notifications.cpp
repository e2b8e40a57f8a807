#include "history-window/Notifications.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QVariantMap>

#if CARLUNE_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace HistoryWindow {

namespace {

constexpr int ShownFor = 10'000; // ms

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent) : QObject(parent) {}

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::ShowOnBus([[maybe_unused]] const QString &title,
                                [[maybe_unused]] const QString &body)
{
#if CARLUNE_HAS_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
    // expire_timeout), as freedesktop.org's notification protocol 1.2 has it
    // (its published D-Bus interface, org.freedesktop.Notifications). The body is plain
    // text: its markup, where a server reads some, escaped.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    call << QGuiApplication::applicationDisplayName() << 0u
         << QStringLiteral("fr.carlune.Carlune36.Historique") << title << body.toHtmlEscaped()
         << QStringList() << hints << ShownFor;
    // Sent without waiting for the answer: a desktop slow to answer keeps
    // the window waiting for nothing.
    return bus.send(call);
#else
    return false;
#endif
}

void DesktopNotifier::Show(const QString &title, const QString &body)
{
    if (ShowOnBus(title, body))
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (FTray == nullptr) {
        FTray = new QSystemTrayIcon(QGuiApplication::windowIcon(), this);
        FTray->setToolTip(QGuiApplication::applicationDisplayName());
        connect(FTray, &QSystemTrayIcon::messageClicked, this, &DesktopNotifier::Clicked);
        connect(FTray, &QSystemTrayIcon::activated, this, &DesktopNotifier::Clicked);
    }
    FTray->show();
    FTray->showMessage(title, body, QSystemTrayIcon::Information, ShownFor);
}

} // namespace HistoryWindow
