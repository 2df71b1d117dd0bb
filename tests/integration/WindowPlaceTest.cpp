#include "support/StopProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

QString clientPath() {
    QString dir = qEnvironmentVariable("GALVOR_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GALVOR_BINARY_DIR "/bin");
    return dir + u"/galvor-client"_s;
}

// A real X server with a window manager that puts a frame around every window, as a desktop
// does: Xvfb on a display it picks itself, with openbox on it.
class FramedDesktop {
public:
    bool Start() {
        m_xvfb.setProgram(u"Xvfb"_s);
        m_xvfb.setArguments({u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1200x24"_s,
                             u"-nolisten"_s, u"tcp"_s});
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
        m_display = u":"_s + QString::fromLatin1(number);

        m_wm.setProcessEnvironment(Environment());
        m_wm.setProgram(u"openbox"_s);
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        if (!m_wm.waitForStarted(5000))
            return false;
        // The manager is up once it names its check window on the root.
        while (!deadline.hasExpired()) {
            if (Run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).contains("window id"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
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

} // namespace

TEST(WindowPlaceTest, the_window_keeps_its_place_over_three_restarts_under_a_window_manager) {
    for (const QString &tool : {u"Xvfb"_s, u"openbox"_s, u"xprop"_s, u"xdotool"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed";
    }
    FramedDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString ini = home.filePath(u"settings.ini"_s);
    {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(u"SETTINGS"_s);
        s.setValue(u"FORMLEFT"_s, u"1020"_s);
        s.setValue(u"FORMTOP"_s, u"1305"_s);
    }

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QProcess client;
        QProcessEnvironment env = desktop.Environment();
        env.insert(u"GALVOR_HOME"_s, home.path());
        env.insert(u"GALVOR_NO_KEYRING"_s, u"1"_s);
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(clientPath(), QStringList{});
        ASSERT_TRUE(client.waitForStarted(10000));
        // On screen, framed by the manager.
        const QByteArray found = desktop.Run(
            u"xdotool"_s,
            {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"Torveks Galvor Client"_s},
            15000);
        const QString id = QString::fromLatin1(found.trimmed().split('\n').value(0));
        ASSERT_FALSE(id.isEmpty());
        // Framed: the manager has told the window the size of its frame.
        QDeadlineTimer framed(10000);
        while (!desktop.Run(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s}).contains('=') &&
               !framed.hasExpired())
            QThread::msleep(100);
        QThread::msleep(500);
        ::kill(pid_t(client.processId()), SIGTERM);
        ASSERT_TRUE(client.waitForFinished(10000));

        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(u"SETTINGS"_s);
        EXPECT_EQ(s.value(u"FORMLEFT"_s).toString().toStdString(), "1020");
        EXPECT_EQ(s.value(u"FORMTOP"_s).toString().toStdString(), "1305");
        EXPECT_EQ(s.value(u"FORMSTATE"_s).toString().toStdString(), "0");
        StopProcess(client);
    }
}
