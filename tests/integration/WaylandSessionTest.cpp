#include "integration/ClientRun.h"
#include "integration/EmulatorProcess.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Wayland compositor without a screen: weston's headless backend on a socket of its own in a
// private runtime folder.
class HeadlessWeston {
public:
    bool Start() {
        if (!m_runtime.isValid())
            return false;
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        m_socket = u"galvor-test-"_s + QString::number(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.setStandardOutputFile(m_runtime.filePath(u"weston.log"_s));
        m_weston.start(u"weston"_s, {u"--backend=headless-backend.so"_s, u"--socket="_s + m_socket,
                                     u"--idle-time=0"_s, u"--width=1280"_s, u"--height=800"_s});
        if (!m_weston.waitForStarted(10000))
            return false;
        return ClientRun::WaitFor(
                   [this] {
                       return QFileInfo::exists(m_runtime.filePath(m_socket)) ||
                              m_weston.state() != QProcess::Running;
                   },
                   20000) &&
               m_weston.state() == QProcess::Running;
    }
    QString Socket() const { return m_socket; }
    QString RuntimeFolder() const { return m_runtime.path(); }
    QString Log() const { return ClientRun::ReadText(m_runtime.filePath(u"weston.log"_s)); }
    ~HeadlessWeston() { StopProcess(m_weston); }

private:
    QTemporaryDir m_runtime;
    QProcess m_weston;
    QString m_socket;
};

} // namespace

// A Wayland session: the client runs there as a native Wayland client against the game, tours
// its sections, and ends at SIGTERM at once with its files saved; the window's stored place,
// which Wayland neither tells nor lets it choose, stays for the next X11 session.
TEST(WaylandSession, the_client_plays_on_wayland_and_leaves_the_stored_place_alone) {
    if (QStandardPaths::findExecutable(u"weston"_s).isEmpty())
        GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh installs it)";
    HeadlessWeston weston;
    ASSERT_TRUE(weston.Start()) << weston.Log().toStdString();

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EmulatorProcess emulator;
    const QString log = home.filePath(u"emulator.log"_s);
    ASSERT_TRUE(emulator.Start({u"--log"_s, log, u"--seed"_s, u"7"_s, u"--stars"_s, u"40"_s}))
        << emulator.Errors().toStdString();
    {
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        ClientRun::PointAtEmulator(store, emulator.Address());
        store.Write(u"GLVUSERNAME"_s, u"demo"_s);
        store.Write(u"SAVEPASS"_s, u"True"_s);
        store.Write(u"GLVPASS"_s, *ScramblePassword(u"demo"));
        store.Write(u"AUTOLOAD"_s, u"True"_s);
        store.Write(u"FORMLEFT"_s, u"1500"_s);
        store.Write(u"FORMTOP"_s, u"300"_s);
        store.Write(u"FORMWIDTH"_s, u"12000"_s);
        store.Write(u"FORMHEIGHT"_s, u"9000"_s);
        store.Flush();
    }
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"GALVOR_HOME"_s, home.path());
    env.insert(u"GALVOR_NO_KEYRING"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    env.insert(u"WAYLAND_DISPLAY"_s, weston.Socket());
    env.insert(u"XDG_RUNTIME_DIR"_s, weston.RuntimeFolder());
    // Without an X server to fall back on: a missing Wayland plug-in ends the client at once.
    env.remove(u"DISPLAY"_s);
    ClientRun::PrepareDrawingClient(env);
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setStandardOutputFile(home.filePath(u"client.out"_s));
    client.start(ClientRun::ClientPath(), {u"--tour"_s, u"16"_s});
    ASSERT_TRUE(client.waitForStarted(10000));

    // Logged in, and toured on to the mailbox: the overview, the map (with its daily refresh)
    // and the fleets came before it.
    const auto sent = [&log] {
        return ClientRun::ReadText(log);
    };
    EXPECT_TRUE(ClientRun::WaitFor([&] { return sent().contains(u"&m="_s); }, 60000))
        << sent().toStdString()
        << ClientRun::ReadText(home.filePath(u"client.out"_s)).toStdString();
    ASSERT_EQ(client.state(), QProcess::Running)
        << ClientRun::ReadText(home.filePath(u"client.out"_s)).toStdString();
    for (const QString &request : {u"Log=demo"_s, u"o1=1&o2=1"_s, u"o3=1"_s, u"o4=1"_s, u"o7=1"_s})
        EXPECT_TRUE(sent().contains(request)) << request.toStdString();

    ::kill(pid_t(client.processId()), SIGTERM);
    ASSERT_TRUE(client.waitForFinished(2000)) << "the client did not end within 2 s";
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0)
        << ClientRun::ReadText(home.filePath(u"client.out"_s)).toStdString();

    for (const QString &file : {u"Maplist.txt"_s, u"StarInfoList.txt"_s, u"MessageList.txt"_s,
                                u"Cmplist.txt"_s, u"Buildlist.txt"_s, u"settings.ini"_s}) {
        const QFileInfo info(home.filePath(file));
        EXPECT_TRUE(info.exists()) << file.toStdString();
        EXPECT_GE(info.lastModified(), started) << file.toStdString() << " was not saved";
    }
    QSettings ini(home.filePath(u"settings.ini"_s), QSettings::IniFormat);
    ini.beginGroup(u"SETTINGS"_s);
    EXPECT_EQ(ini.value(u"FORMLEFT"_s).toString().toStdString(), "1500");
    EXPECT_EQ(ini.value(u"FORMTOP"_s).toString().toStdString(), "300");
    EXPECT_EQ(ini.value(u"FORMSTATE"_s).toString().toStdString(), "0");
    // The size is the window's own, and Wayland keeps it.
    EXPECT_EQ(ini.value(u"FORMWIDTH"_s).toString().toStdString(), "12000");
    EXPECT_EQ(ini.value(u"FORMHEIGHT"_s).toString().toStdString(), "9000");
}
