#pragma once

#include "base/Cp1251.h"
#include "integration/ClientRun.h"
#include "starmap/StarCatalogue.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

inline QStringList readLines(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// "Maplist.txt" of that many stars, the second a beacon.
inline QByteArray MapFileBytes(qint32 count) {
    StarCatalogue stars;
    for (qint32 i = 1; i <= count; ++i) {
        StarRecord s;
        s.Number = 100 + i;
        s.Name = QStringLiteral("Звезда ") + QString::number(i);
        s.X = 1000 * i;
        s.Y = 2000 * i;
        s.Beacon = i == 2;
        stars.Append(s);
    }
    return EncodeCp1251(MapListText(stars));
}

// The client as a separate process with its own settings folder, on the offscreen platform.
class ClientProcess {
public:
    explicit ClientProcess(const QString &home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GALVOR_HOME"), home);
        env.insert(QStringLiteral("GALVOR_NO_KEYRING"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(ClientRun::ClientPath());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Keeps what the client writes on stderr for Errors() instead of passing it on.
    void CaptureErrors() { m_process.setProcessChannelMode(QProcess::SeparateChannels); }
    // Sets or replaces one variable of the client's environment.
    void SetVariable(const QString &name, const QString &value) {
        QProcessEnvironment env = m_process.processEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }

    // What the client starts under: the umask of a desktop session, a file size limit (the
    // client must ignore the signal of the limit itself), another user.
    void SetUmask(mode_t mask) { m_umask = mask; }
    void SetFileSizeLimit(rlim_t bytes) { m_fileSizeLimit = bytes; }
    void SetUser(uid_t uid, gid_t gid) {
        m_uid = uid;
        m_gid = gid;
    }

    bool Start(const QStringList &args = {}) {
        m_process.setArguments(args);
        m_process.setChildProcessModifier(
            [mask = m_umask, limit = m_fileSizeLimit, uid = m_uid, gid = m_gid] {
                if (mask != mode_t(-1))
                    ::umask(mask);
                if (limit != RLIM_INFINITY) {
                    rlimit l = {};
                    ::getrlimit(RLIMIT_FSIZE, &l);
                    l.rlim_cur = limit;
                    ::setrlimit(RLIMIT_FSIZE, &l);
                }
                if (uid != uid_t(-1) &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                    ::_exit(127);
            });
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    // Ends the client the way the system does at logout; true when it ended by itself, in
    // time.
    bool Terminate(int withinMs = 15000, int signal = SIGTERM) {
        ::kill(pid_t(m_process.processId()), signal);
        return m_process.waitForFinished(withinMs) &&
               m_process.exitStatus() == QProcess::NormalExit;
    }
    bool Running() const { return m_process.state() == QProcess::Running; }
    qint64 Pid() const { return m_process.processId(); }
    // What it wrote on stderr so far, by line (after CaptureErrors).
    QStringList ErrorLines() {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors.split(u'\n', Qt::SkipEmptyParts);
    }
    QProcess &Process() { return m_process; }
    ~ClientProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
    QString m_errors;
    mode_t m_umask = mode_t(-1);
    rlim_t m_fileSizeLimit = RLIM_INFINITY;
    uid_t m_uid = uid_t(-1);
    gid_t m_gid = gid_t(-1);
};
