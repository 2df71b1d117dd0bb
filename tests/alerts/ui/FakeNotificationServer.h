#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// One Notify call as the service received it, and the id it gave.
struct ReceivedNotification {
    QString AppName;
    uint ReplacesId = 0;
    QString AppIcon;
    QString Summary;
    QString Body;
    QStringList Actions;
    QVariantMap Hints;
    int ExpireTimeout = 0;
    uint Id = 0;
};

// A notification service of the test's own on a bus of its own connection: it keeps what it
// is sent, answers with ids as the freedesktop interface says, and sends the signals of a
// notification chosen or closed when the test asks.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationServer(const QString &busAddress);
    ~FakeNotificationServer() override;

    // Takes the service's name on the bus, or gives it up.
    bool Register();
    void Unregister();

    QStringList Capabilities{QStringLiteral("body"), QStringLiteral("actions")};
    // Notify is kept without an answer, as by a service that has stopped.
    bool Silent = false;
    std::vector<ReceivedNotification> Received;
    int CapabilityQueries = 0;

    void Choose(uint id, const QString &action) { Q_EMIT ActionInvoked(id, action); }
    // Closed by the user: the id is free again.
    void Dismiss(uint id);

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &action_key);
    void NotificationClosed(uint id, uint reason);

private:
    void Close(uint id, uint reason);

    QString m_name;
    QDBusConnection m_bus;
    uint m_lastId = 0;
    std::vector<uint> m_open;
    std::vector<QDBusMessage> m_unanswered;
};
