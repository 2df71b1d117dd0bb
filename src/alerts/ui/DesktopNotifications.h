#pragma once

#include "alerts/AlertWatcher.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Alerts as notifications of the desktop's notification service (the freedesktop interface on
// the session bus), under the client's name and icon, with the action "Открыть" that asks for
// the alert's section. The next alert of a kind replaces the notification of that kind that is
// still open, so one kind never stacks. Every call is asynchronous with a short deadline, so a
// missing or stuck service costs the user-interface thread nothing; an alert the service does
// not take is handed back through NotShown. Without DBUS_SESSION_BUS_ADDRESS the bus is left
// alone and Show takes nothing.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString Service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString ActionText = QStringLiteral("Открыть");
    // Milliseconds a call may take; a service that has not answered by then has failed it.
    static constexpr int CallTimeoutMs = 3000;

    // Connects to the session bus and asks the service what it supports.
    explicit DesktopNotifications(QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // The service has answered and takes alerts.
    bool Available() const { return m_available; }

    // Sends the alert to the service; false when there is none to take it, and the caller
    // shows it another way. A service that is not known to be there is asked again, for the
    // next alert.
    bool Show(const Alert &alert);

Q_SIGNALS:
    // The player chose the action of a notification: the section of its alert.
    void OpenSection(int section);
    // The service failed an alert that Show had taken (an error or no answer in time).
    void NotShown(const Alert &alert);

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString &action);
    void OnNotificationClosed(uint id, uint reason);

private:
    // The notification of one kind: the one open on the desktop, and the alerts on their way.
    struct KindSlot {
        uint Id = 0; // 0: none open
        int Section = 0;
        bool Sending = false;      // a Notify of this kind awaits its answer
        std::optional<Alert> Next; // sent once that answer is in
    };

    void Probe();
    void OnOwnerChanged(const QString &newOwner);
    void Send(const Alert &alert);
    void Sent(const Alert &alert, QDBusPendingCallWatcher *call, int generation);

    QString m_connectionName;
    QDBusConnection m_bus{QString()};
    QDBusServiceWatcher *m_watcher = nullptr;
    QDBusPendingCallWatcher *m_probe = nullptr;
    bool m_available = false;
    QStringList m_capabilities;
    // Counts the changes of the service's owner: an id from an earlier owner means nothing.
    int m_generation = 0;
    std::map<AlertKind, KindSlot> m_slots;
};
