#include "FakeNotificationServer.h"

#include "alerts/ui/DesktopNotifications.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

FakeNotificationServer::FakeNotificationServer(const QString &busAddress)
    : m_name(u"fake-notification-server"_s),
      m_bus(QDBusConnection::connectToBus(busAddress, m_name)) {
    m_bus.registerObject(DesktopNotifications::Path, this,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

FakeNotificationServer::~FakeNotificationServer() {
    m_bus.unregisterObject(DesktopNotifications::Path);
    m_bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_name);
}

bool FakeNotificationServer::Register() {
    return m_bus.registerService(DesktopNotifications::Service);
}

void FakeNotificationServer::Unregister() {
    m_bus.unregisterService(DesktopNotifications::Service);
}

QStringList FakeNotificationServer::GetCapabilities() {
    ++CapabilityQueries;
    return Capabilities;
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                    const QString &summary, const QString &body,
                                    const QStringList &actions, const QVariantMap &hints,
                                    int expireTimeout) {
    // An id still open is replaced in place; any other is a new notification.
    const bool replaces = std::find(m_open.begin(), m_open.end(), replacesId) != m_open.end();
    const uint id = replaces ? replacesId : ++m_lastId;
    if (!replaces)
        m_open.push_back(id);
    Received.push_back(
        {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    if (Silent) {
        setDelayedReply(true);
        m_unanswered.push_back(message());
    }
    return id;
}

void FakeNotificationServer::Dismiss(uint id) {
    Close(id, 2);
}

void FakeNotificationServer::CloseNotification(uint id) {
    Close(id, 3);
}

void FakeNotificationServer::Close(uint id, uint reason) {
    m_open.erase(std::remove(m_open.begin(), m_open.end(), id), m_open.end());
    Q_EMIT NotificationClosed(id, reason);
}

QString FakeNotificationServer::GetServerInformation(QString &vendor, QString &version,
                                                     QString &specVersion) {
    vendor = u"Galvor tests"_s;
    version = u"1"_s;
    specVersion = u"1.2"_s;
    return u"fake-notification-server"_s;
}
