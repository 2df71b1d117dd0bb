#pragma once

#include "support/StopProcess.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

// A real X server with a window manager that puts a frame around every window, as a desktop
// does: Xvfb on a display it picks itself, with openbox on it.
class FramedDesktop {
public:
    bool Start() {
        m_xvfb.setProgram(QStringLiteral("Xvfb"));
        m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!m_xvfb.canReadLine() && !deadline.hasExpired() &&
               m_xvfb.state() == QProcess::Running)
            m_xvfb.waitForReadyRead(200);
        const QByteArray number = m_xvfb.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);

        m_wm.setProcessEnvironment(Environment());
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        if (!m_wm.waitForStarted(5000))
            return false;
        // The manager is up once it names its check window on the root.
        while (!deadline.hasExpired()) {
            if (Run(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains("window id"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    QByteArray Run(const QString &program, const QStringList &args, int ms = 5000) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, args);
        if (!p.waitForFinished(ms)) {
            StopProcess(p);
            return {};
        }
        return p.readAllStandardOutput();
    }

    ~FramedDesktop() {
        StopProcess(m_wm);
        StopProcess(m_xvfb);
    }

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
};

// Whether the tools a desktop test needs are here; the first one missing, or empty.
inline QString MissingDesktopTool() {
    for (const char *tool : {"Xvfb", "openbox", "xprop", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return {};
}
