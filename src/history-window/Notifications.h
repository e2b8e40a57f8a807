// The desktop's notification of what a new draw did, for a player whose
// window is not in front: on Linux the freedesktop notification service
// (org.freedesktop.Notifications, over the session's D-Bus), elsewhere, or
// where no session bus answers, the message of a tray icon.
#pragma once

#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace HistoryWindow {

class DesktopNotifier : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifier(QObject *parent = nullptr);
    ~DesktopNotifier() override;

    // Shows `title` and `body` for a few seconds; never waits for the desktop.
    void Show(const QString &title, const QString &body);

  signals:
    // The player clicked the notification (the tray's message only).
    void Clicked();

  private:
    bool ShowOnBus(const QString &title, const QString &body);

    QSystemTrayIcon *FTray = nullptr; // made at its first message
};

} // namespace HistoryWindow
