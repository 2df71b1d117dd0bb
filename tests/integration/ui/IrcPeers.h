#pragma once

#include "support/StopProcess.h"
#include "support/WaitUntil.h"

#include "base/Cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// A free loopback port: the system picks one, and it is given back at once.
inline quint16 FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// ngircd on a free loopback port with its configuration in a temporary folder, started for
// one test and stopped with it.
class NgircdProcess {
public:
    static QString BinaryPath() {
        return QStandardPaths::findExecutable(
            QStringLiteral("ngircd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                       QStringLiteral("/usr/local/sbin")});
    }

    bool Start() {
        const QString binary = BinaryPath();
        if (binary.isEmpty() || !m_dir.isValid())
            return false;
        m_port = FreeLoopbackPort();
        QFile conf(m_dir.filePath(QStringLiteral("ngircd.conf")));
        if (m_port == 0 || !conf.open(QIODevice::WriteOnly))
            return false;
        conf.write(QStringLiteral("[Global]\nName = irc.galvor.test\nInfo = Galvor test chat\n"
                                  "Listen = 127.0.0.1\nPorts = %1\nPidFile = %2\n"
                                  "MotdPhrase = test\n[Limits]\nPingTimeout = 120\n"
                                  "[Options]\nPAM = no\nIdent = no\nDNS = no\n")
                       .arg(m_port)
                       .arg(m_dir.filePath(QStringLiteral("ngircd.pid")))
                       .toUtf8());
        conf.close();
        m_process.setProgram(binary);
        m_process.setArguments({QStringLiteral("-n"), QStringLiteral("-f"), conf.fileName()});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        return WaitUntil([this] {
                   if (m_process.state() != QProcess::Running)
                       return true;
                   QTcpSocket s;
                   s.connectToHost(QHostAddress::LocalHost, m_port);
                   return s.waitForConnected(100);
               }) &&
               m_process.state() == QProcess::Running;
    }

    quint16 Port() const { return m_port; }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }

    ~NgircdProcess() { StopProcess(m_process); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// A second IRC user: a plain socket that sends lines and keeps every line it receives.
class IrcPeer {
public:
    QTcpSocket Socket;
    QStringList Received;

    IrcPeer() {
        QObject::connect(&Socket, &QTcpSocket::readyRead, [this] {
            m_rest += Socket.readAll();
            qsizetype end;
            while ((end = m_rest.indexOf("\r\n")) >= 0) {
                const QString line = DecodeCp1251(m_rest.left(end));
                m_rest.remove(0, end + 2);
                // The server's keep-alive is answered, so the peer stays on.
                if (line.startsWith(QStringLiteral("PING ")))
                    Send(QStringLiteral("PONG ") + line.mid(5));
                Received.append(line);
            }
        });
    }

    bool Connect(quint16 port) {
        Socket.connectToHost(QHostAddress::LocalHost, port);
        return Socket.waitForConnected(3000);
    }
    void Send(const QString &line) {
        Socket.write(EncodeCp1251(QString(line + QStringLiteral("\r\n"))));
    }
    // Waits for a received line that holds text; true when one came.
    bool WaitFor(const QString &text, int ms = 5000) {
        return WaitUntil([&] { return HasLine(text); }, ms);
    }
    bool HasLine(const QString &text) const {
        for (const QString &line : Received)
            if (line.contains(text))
                return true;
        return false;
    }

private:
    QByteArray m_rest;
};
