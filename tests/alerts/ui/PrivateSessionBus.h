#pragma once

#include "support/StopProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon with its socket in a temporary folder and no
// services to start, so nothing of the machine answers on it. Stopped with the object.
class PrivateSessionBus {
public:
    static QString DaemonPath() {
        return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    }

    bool Start() {
        if (DaemonPath().isEmpty() || !m_dir.isValid())
            return false;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n<busconfig><type>session</type>"
                         "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                         "<policy context=\"default\"><allow send_destination=\"*\"/>"
                         "<allow receive_sender=\"*\"/>"
                         "<allow own=\"*\"/></policy></busconfig>\n")
                         .arg(m_dir.path())
                         .toUtf8());
        config.close();
        m_daemon.start(DaemonPath(),
                       {QStringLiteral("--config-file=") + config.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // The first line of its output is the address it listens on.
        QDeadlineTimer deadline(10000);
        while (!m_daemon.canReadLine()) {
            if (deadline.hasExpired() || m_daemon.state() != QProcess::Running)
                return false;
            m_daemon.waitForReadyRead(200);
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        return !m_address.isEmpty();
    }

    QString Address() const { return m_address; }
    QString Errors() { return QString::fromLocal8Bit(m_daemon.readAllStandardError()); }

    ~PrivateSessionBus() { StopProcess(m_daemon); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// Names a bus as the session's (an empty address: none) for as long as it lives, the way a
// desktop session names its bus to the programs it starts.
class SessionBusScope {
public:
    explicit SessionBusScope(const QString &address)
        : m_had(qEnvironmentVariableIsSet(Variable)), m_old(qgetenv(Variable)) {
        if (address.isEmpty())
            qunsetenv(Variable);
        else
            qputenv(Variable, address.toUtf8());
    }
    ~SessionBusScope() {
        if (m_had)
            qputenv(Variable, m_old);
        else
            qunsetenv(Variable);
    }
    SessionBusScope(const SessionBusScope &) = delete;
    SessionBusScope &operator=(const SessionBusScope &) = delete;

private:
    static constexpr const char *Variable = "DBUS_SESSION_BUS_ADDRESS";
    bool m_had;
    QByteArray m_old;
};
