#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "integration/EmulatorProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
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

QStringList readLines(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Waits until pred holds or the time is up; the client works in its own process meanwhile.
template <class Pred> bool waitFor(Pred pred, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (pred())
            return true;
        QThread::msleep(50);
    }
    return pred();
}

// The client as a separate process with its own settings folder, on the offscreen platform.
class ClientProcess {
public:
    explicit ClientProcess(const QString &home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"GALVOR_HOME"_s, home);
        env.insert(u"GALVOR_NO_KEYRING"_s, u"1"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(env);
        m_process.setProgram(clientPath());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    bool Start(const QStringList &args = {}) {
        m_process.setArguments(args);
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    // Ends the client the way the system does at logout.
    bool Terminate() {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(15000) && m_process.exitStatus() == QProcess::NormalExit;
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
};

} // namespace

TEST(ClientProcess, version_prints_the_title_and_version) {
    QProcess p;
    p.start(clientPath(), {u"--version"_s});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("Torvek's Galvor Client 2.0.56"));
}

TEST(ClientProcess, sigterm_saves_every_setting_and_the_geometry_and_contacts_nobody) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EmulatorProcess emulator;
    const QString log = home.filePath(u"emulator.log"_s);
    ASSERT_TRUE(emulator.Start({u"--log"_s, log})) << emulator.Errors().toStdString();
    {
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        store.Write(u"LOGINHOST"_s, emulator.Address());
        store.Write(u"GAMEDOMAIN"_s, QString());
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
    {
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        store.Write(u"LOGINHOST"_s, emulator.Address());
        store.Write(u"GAMEDOMAIN"_s, QString());
        store.Write(u"GLVUSERNAME"_s, u"demo"_s);
        store.Write(u"SAVEPASS"_s, u"True"_s);
        store.Write(u"GLVPASS"_s, *ScramblePassword(u"demo"));
        store.Write(u"AUTOLOAD"_s, u"True"_s);
        store.Flush();
    }

    ClientProcess client(home.path());
    ASSERT_TRUE(client.Start());
    auto requests = [&log] {
        QStringList out;
        for (const QString &line : readLines(log))
            out << line.section(u'?', 1);
        return out;
    };
    EXPECT_TRUE(waitFor([&] { return requests().join(u' ').contains(u"ds="_s); }, 20000))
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
