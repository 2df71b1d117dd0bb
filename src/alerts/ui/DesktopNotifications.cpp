#include "alerts/ui/DesktopNotifications.h"

#include "base/AppInfo.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The installed desktop entry and icon.
const QString AppId = QStringLiteral(GALVOR_APP_ID);
// What most servers send for a click on the notification itself, and the action's own key.
const QString DefaultAction = u"default"_s;
const QString OpenAction = u"open"_s;

QDBusMessage ServiceCall(const QString &method) {
    return QDBusMessage::createMethodCall(DesktopNotifications::Service, DesktopNotifications::Path,
                                          DesktopNotifications::Service, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent) {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return;
    // A connection of its own: the bus named now, whatever Qt connected to before.
    m_connectionName = u"galvor-notifications-%1"_s.arg(quintptr(this), 0, 16);
    m_bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!m_bus.isConnected())
        return;
    // From any sender: with the service's name Qt would ask the bus for its owner and wait.
    m_bus.connect(QString(), Path, Service, u"ActionInvoked"_s, this,
                  SLOT(OnActionInvoked(uint, QString)));
    m_bus.connect(QString(), Path, Service, u"NotificationClosed"_s, this,
                  SLOT(OnNotificationClosed(uint, uint)));
    m_watcher =
        new QDBusServiceWatcher(Service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                OnOwnerChanged(newOwner);
            });
    Probe();
}

DesktopNotifications::~DesktopNotifications() {
    if (m_connectionName.isEmpty())
        return;
    // The calls on their way and the watcher go before the connection they use.
    qDeleteAll(findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly));
    m_bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool DesktopNotifications::Show(const Alert &alert) {
    if (!m_bus.isConnected())
        return false;
    if (!m_available) {
        if (!m_probe)
            Probe();
        return false;
    }
    KindSlot &slot = m_slots[alert.Kind];
    if (slot.Sending)
        slot.Next = alert; // replaces the one still waiting: it would be replaced at once
    else
        Send(alert);
    return true;
}

void DesktopNotifications::Probe() {
    delete m_probe;
    m_probe = new QDBusPendingCallWatcher(
        m_bus.asyncCall(ServiceCall(u"GetCapabilities"_s), CallTimeoutMs), this);
    connect(m_probe, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                m_probe = nullptr;
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                m_available = reply.isValid();
                m_capabilities = m_available ? reply.value() : QStringList();
            });
}

void DesktopNotifications::OnOwnerChanged(const QString &newOwner) {
    // Ids belong to the server that gave them; another one may give them to others.
    ++m_generation;
    for (auto &entry : m_slots)
        entry.second.Id = 0;
    // A service gone stays taken to be there: the bus may start it again for the next alert,
    // and an alert it cannot take comes back through NotShown.
    if (!newOwner.isEmpty())
        Probe();
}

void DesktopNotifications::Send(const Alert &alert) {
    KindSlot &slot = m_slots[alert.Kind];
    QString summary = alert.Title;
    QString body = alert.Text;
    if (!m_capabilities.contains(u"body"_s)) {
        summary = alert.Line();
        body.clear();
    } else if (m_capabilities.contains(u"body-markup"_s)) {
        body = body.toHtmlEscaped(); // names and chat lines are never markup
    }
    QStringList actions;
    if (m_capabilities.contains(u"actions"_s))
        actions = {DefaultAction, ActionText, OpenAction, ActionText};
    QDBusMessage call = ServiceCall(u"Notify"_s);
    call << AppTitle << slot.Id << AppId << summary << body << actions
         << QVariantMap{{u"desktop-entry"_s, AppId}} << qint32(-1);
    slot.Sending = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, alert, generation = m_generation](QDBusPendingCallWatcher *answer) {
                Sent(alert, answer, generation);
            });
}

void DesktopNotifications::Sent(const Alert &alert, QDBusPendingCallWatcher *call, int generation) {
    call->deleteLater();
    KindSlot &slot = m_slots[alert.Kind];
    slot.Sending = false;
    const std::optional<Alert> next = std::exchange(slot.Next, std::nullopt);
    const QDBusPendingReply<uint> reply = *call;
    if (!reply.isValid()) {
        // Until the service answers again, alerts go elsewhere at once.
        if (generation == m_generation)
            m_available = false;
        Q_EMIT NotShown(alert);
        if (next)
            Q_EMIT NotShown(*next);
        return;
    }
    if (generation == m_generation) {
        slot.Id = reply.value();
        slot.Section = alert.Section;
    }
    if (next && m_available)
        Send(*next);
    else if (next)
        Q_EMIT NotShown(*next);
}

void DesktopNotifications::OnActionInvoked(uint id, const QString &action) {
    if (id == 0 || (action != DefaultAction && action != OpenAction))
        return;
    for (const auto &entry : m_slots)
        if (entry.second.Id == id) {
            Q_EMIT OpenSection(entry.second.Section);
            return;
        }
}

void DesktopNotifications::OnNotificationClosed(uint id, uint) {
    for (auto &entry : m_slots)
        if (id != 0 && entry.second.Id == id)
            entry.second.Id = 0;
}
