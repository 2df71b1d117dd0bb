#include "integration/ClientProcess.h"
#include "base/DataFile.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "integration/ClientRun.h"
#include "integration/EmulatorProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

// The demo player's settings in a home: logs in to loginHost at start, and whatever else is
// given.
void writeAutoLogin(const QString &home, const QString &loginHost,
                    const QList<std::pair<QString, QString>> &more = {}) {
    IniSettingsStore store(home + u"/settings.ini"_s);
    store.Write(u"LOGINHOST"_s, loginHost);
    store.Write(u"GAMEDOMAIN"_s, QString());
    store.Write(u"GLVUSERNAME"_s, u"demo"_s);
    store.Write(u"SAVEPASS"_s, u"True"_s);
    store.Write(u"GLVPASS"_s, *ScramblePassword(u"demo"));
    store.Write(u"AUTOLOAD"_s, u"True"_s);
    for (const auto &[key, value] : more)
        store.Write(key, value);
    store.Flush();
}

} // namespace

TEST(ClientProcess, version_prints_the_title_and_version) {
    QProcess p;
    p.start(ClientRun::ClientPath(), {u"--version"_s});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("Torvek's Galvor Client 2.0.56"));
}

TEST(ClientProcess, help_names_the_options_and_the_folders_without_a_window) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"GALVOR_HOME"_s, home.path());
    // No display at all: the help must not need one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(ClientRun::ClientPath(), {u"--help"_s});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const QString &word :
         {u"--version"_s, u"--section N"_s, u"--help"_s, u"GALVOR_HOME"_s,
          QString(QDir(home.path()).absolutePath() + u'/'), home.filePath(u"settings.ini"_s)})
        EXPECT_TRUE(out.contains(word)) << word.toStdString() << " in\n" << out.toStdString();
    EXPECT_TRUE(QDir(home.path()).isEmpty()); // nothing made, nothing saved
}

TEST(ClientProcess, without_a_display_it_says_so_in_one_line_and_fails) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"GALVOR_HOME"_s, home.path());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(ClientRun::ClientPath(), QStringList{});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit); // not an abort
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("DISPLAY")) << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST(ClientProcess, sigterm_saves_every_setting_and_the_geometry_and_contacts_nobody) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EmulatorProcess emulator;
    const QString log = home.filePath(u"emulator.log"_s);
    ASSERT_TRUE(emulator.Start({u"--log"_s, log})) << emulator.Errors().toStdString();
    {
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        ClientRun::PointAtEmulator(store, emulator.Address());
        store.Flush();
    }

    ClientProcess client(home.path());
    ASSERT_TRUE(client.Start());
    QThread::msleep(1500);
    ASSERT_TRUE(client.Terminate());
    EXPECT_EQ(client.Process().exitCode(), 0);

    // Without automatic connection nothing is fetched.
    EXPECT_TRUE(readLines(log).isEmpty()) << readLines(log).join(u'\n').toStdString();

    QSettings ini(home.filePath(u"settings.ini"_s), QSettings::IniFormat);
    ini.beginGroup(u"SETTINGS"_s);
    const char *keys[] = {"USEMD5",     "CONTYPE",   "GLVPASS",   "GLVUSERNAME", "GLVPROXIADDR",
                          "PROXYPAWW",  "PROXYPORT", "PROXYUSER", "PROXYREQ",    "USEPROXY",
                          "BROWSPROXY", "SAVEPASS",  "MAPUP",     "SHOWFLAB",    "SHOWSLAB",
                          "PACSPATH",   "MAPX",      "MAPY",      "MAPZ",        "LABELTOP",
                          "MESSNEW",    "POPUP",     "TRAY",      "MINIMIZ",     "AUTOLOAD",
                          "TRWIN",      "TRWINV",    "NOSAVEMAP", "NOUPDATEMAP", "NOUPDATEMAPINFO",
                          "CHATNICK",   "CHATPASS",  "FORMWIDTH", "FORMHEIGHT",  "FORMTOP",
                          "FORMLEFT",   "FORMSTATE"};
    for (const char *key : keys)
        EXPECT_TRUE(ini.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(ini.value(u"FORMSTATE"_s).toString(), u"0"_s);
    EXPECT_EQ(ini.value(u"LOGINHOST"_s).toString(), emulator.Address());
    EXPECT_EQ(QFile(home.filePath(u"settings.ini"_s)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST(ClientProcess, automatic_connection_logs_in_once_and_loads_the_overview) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EmulatorProcess emulator;
    const QString log = home.filePath(u"emulator.log"_s);
    ASSERT_TRUE(emulator.Start({u"--log"_s, log, u"--seed"_s, u"7"_s}))
        << emulator.Errors().toStdString();
    writeAutoLogin(home.path(), emulator.Address());

    ClientProcess client(home.path());
    ASSERT_TRUE(client.Start());
    auto requests = [&log] {
        QStringList out;
        for (const QString &line : readLines(log))
            out << line.section(u'?', 1);
        return out;
    };
    EXPECT_TRUE(ClientRun::WaitFor([&] { return requests().join(u' ').contains(u"ds="_s); }, 20000))
        << requests().join(u'\n').toStdString();
    ASSERT_TRUE(client.Terminate());

    const QStringList sent = requests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent[0].startsWith(u"Log=demo&Pas="_s)) << sent[0].toStdString();
    EXPECT_EQ(sent.filter(u"Log="_s).size(), 1);
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[1], u"a=***&o1=1&o2=1"_s);
    EXPECT_TRUE(sent[2].startsWith(u"a=***&sr="_s)) << sent[2].toStdString();
    EXPECT_EQ(sent.filter(u"&sr="_s).size(), 1);
    // The stores table names its components through the catalogue, once per component.
    const QStringList components = sent.filter(u"&ki="_s);
    EXPECT_FALSE(components.isEmpty());
    EXPECT_EQ(QSet<QString>(components.begin(), components.end()).size(), components.size());
    const qsizetype ds = sent.indexOf(sent.filter(u"&ds="_s).value(0));
    ASSERT_GT(ds, 2);
    for (qsizetype i = 3; i < ds; ++i)
        EXPECT_TRUE(sent[i].contains(u"&ki="_s) || sent[i].contains(u"&pr="_s))
            << sent[i].toStdString();
}

namespace {

// The web engine's helper processes below pid, children of children included.
QStringList engineHelpers(qint64 pid) {
    QStringList helpers;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + u"/children"_s));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            const qint64 id = child.trimmed().toLongLong();
            if (id <= 0)
                continue;
            QFile comm(u"/proc/%1/comm"_s.arg(id));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngineProc"))
                helpers << QString::number(id);
            helpers << engineHelpers(id);
        }
    }
    return helpers;
}

} // namespace

// Nothing of the web engine runs for a player who never opens the browser; entering the
// browser section starts it and opens the client's site.
TEST(ClientProcess, the_browser_engine_starts_with_the_browser_section_only) {
#ifndef GALVOR_CLIENT_HAS_WEBENGINE
    GTEST_SKIP() << "the client is built without the web engine";
#endif
    const struct {
        QStringList args;
        bool browser;
    } cases[] = {{{}, false}, {{u"--section"_s, u"5"_s}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        EmulatorProcess emulator;
        const QString log = home.filePath(u"emulator.log"_s);
        ASSERT_TRUE(emulator.Start({u"--log"_s, log})) << emulator.Errors().toStdString();
        writeAutoLogin(
            home.path(), emulator.Address(),
            {{u"SITEURL"_s, u"http://"_s + emulator.Address()}, {u"POPUP"_s, u"True"_s}});
        ClientProcess client(home.path());
        ASSERT_TRUE(client.Start(c.args));
        const qint64 pid = client.Process().processId();
        // The news are the last of the start requests: by then an engine made with the window
        // would long have its helpers running.
        ASSERT_TRUE(ClientRun::WaitFor(
            [&] { return readLines(log).contains(u"/client/newsn.txt"_s); }, 20000))
            << readLines(log).join(u'\n').toStdString();
        if (c.browser) {
            EXPECT_TRUE(ClientRun::WaitFor([&] { return !engineHelpers(pid).isEmpty(); }, 20000));
            EXPECT_TRUE(ClientRun::WaitFor([&] { return readLines(log).contains(u"/"_s); }, 20000))
                << readLines(log).join(u'\n').toStdString();
        } else {
            EXPECT_EQ(engineHelpers(pid), QStringList());
            EXPECT_FALSE(readLines(log).contains(u"/"_s)); // nor the site
        }
        ASSERT_TRUE(client.Terminate());
    }
}

namespace {

// A server that takes connections and never answers: the kernel accepts them while the test
// process does not look.
struct HungServer {
    HungServer() { server.listen(QHostAddress::LocalHost, 0); }
    QString Address() const { return u"127.0.0.1:"_s + QString::number(server.serverPort()); }
    QTcpServer server;
};

// A small map in the client's home, with its modification time in the past, so a save at
// the close shows.
QByteArray seedMap(const QString &home) {
    const QByteArray bytes = MapFileBytes(3);
    const QString path = home + u"/Maplist.txt"_s;
    EXPECT_EQ(ReplaceDataFile(path, bytes), 0);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    return bytes;
}

} // namespace

// A signal ends the client at once, with its files saved, whatever it waits for: far within
// the request timeout of ten minutes that would otherwise hold it.
TEST(ClientProcess, a_signal_ends_a_waiting_client_at_once_with_its_files_saved) {
    enum class Moment { HungLogin, SilentRequest, ModalBox };
    const struct {
        Moment moment;
        int signal;
        const char *name;
    } cases[] = {{Moment::HungLogin, SIGTERM, "during a login the server never answers"},
                 {Moment::SilentRequest, SIGTERM, "during a request after the login"},
                 {Moment::ModalBox, SIGTERM, "while the wrong-password box is open"},
                 {Moment::SilentRequest, SIGINT, "Ctrl+C during a request after the login"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        HungServer hung;
        EmulatorProcess emulator;
        const QString log = home.filePath(u"emulator.log"_s);
        QStringList flags{u"--log"_s, log};
        if (c.moment == Moment::SilentRequest)
            flags << u"--advertise"_s << hung.Address();
        if (c.moment == Moment::ModalBox)
            flags << u"--fail"_s << u"login=1"_s;
        if (c.moment != Moment::HungLogin) {
            ASSERT_TRUE(emulator.Start(flags)) << emulator.Errors().toStdString();
        }
        writeAutoLogin(home.path(),
                       c.moment == Moment::HungLogin ? hung.Address() : emulator.Address(),
                       {{u"REQUESTTIMEOUT"_s, u"600"_s}});
        const QByteArray map = seedMap(home.path());
        const QDateTime seeded = QFileInfo(home.filePath(u"Maplist.txt"_s)).lastModified();

        ClientProcess client(home.path());
        ASSERT_TRUE(client.Start());
        if (c.moment == Moment::ModalBox) {
            ASSERT_TRUE(ClientRun::WaitFor([&] { return !readLines(log).isEmpty(); }, 20000));
            QThread::msleep(500); // the box opens after the answer
        } else {
            ASSERT_TRUE(hung.server.waitForNewConnection(20000));
            QThread::msleep(300);
        }
        ASSERT_EQ(client.Process().state(), QProcess::Running);
        ASSERT_TRUE(client.Terminate(5000, c.signal));
        EXPECT_EQ(client.Process().exitCode(), 0);

        QSettings ini(home.filePath(u"settings.ini"_s), QSettings::IniFormat);
        ini.beginGroup(u"SETTINGS"_s);
        EXPECT_EQ(ini.value(u"FORMSTATE"_s).toString(), u"0"_s);
        EXPECT_TRUE(ini.contains(u"FORMLEFT"_s));
        QFile saved(home.filePath(u"Maplist.txt"_s));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), map);
        EXPECT_GT(QFileInfo(saved).lastModified(), seeded);
    }
}
