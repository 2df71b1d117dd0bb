#pragma once

#include "support/StopProcess.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// The game emulator on a free loopback port, started for one test and stopped with it.
class EmulatorProcess {
public:
    static QString BinaryPath() {
        QString dir = qEnvironmentVariable("GALVOR_BIN_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(GALVOR_BINARY_DIR "/bin");
        return dir + QStringLiteral("/galvor-emulator");
    }

    // Starts the emulator with the given flags and "--port 0"; false when it does not come up.
    bool Start(const QStringList &arguments) {
        m_process.setProgram(BinaryPath());
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} +
                               arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        // The first line of its output names the address it listens on.
        QDeadlineTimer deadline(10000);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(200);
        }
        const QByteArray line = m_process.readLine().trimmed();
        static const QByteArray prefix = "listening on ";
        if (!line.startsWith(prefix))
            return false;
        m_address = QString::fromLatin1(line.mid(prefix.size()));
        return !m_address.isEmpty();
    }

    // "host:port".
    QString Address() const { return m_address; }
    QString Errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    ~EmulatorProcess() { StopProcess(m_process); }

private:
    QProcess m_process;
    QString m_address;
};
