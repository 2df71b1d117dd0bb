#include "integration/ClientProcess.h"
#include "integration/FramedDesktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

TEST(WindowPlaceTest, the_window_keeps_its_place_over_three_restarts_under_a_window_manager) {
    if (const QString tool = MissingDesktopTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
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
