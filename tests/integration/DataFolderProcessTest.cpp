#include "app/FolderLock.h"
#include "base/SaveProblems.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "integration/ClientProcess.h"
#include "integration/EmulatorProcess.h"
#include "integration/FramedDesktop.h"
#include "support/FileSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void chmodTo(const QString &path, mode_t mode) {
    ASSERT_TRUE(SetFileMode(path, mode)) << path.toStdString();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The folder and everything in it, with the group's or others' bits: what a local user
// other than the player could read.
QStringList openToOthers(const QString &folder) {
    QStringList open;
    if ((FileMode(folder) & 077) != 0)
        open << u"the folder %1"_s.arg(FileMode(folder), 0, 8);
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const mode_t mode = FileMode(dir.filePath(name));
        if ((mode & 077) != 0)
            open << u"%1 %2"_s.arg(name).arg(mode, 0, 8);
    }
    return open;
}

// The process holding the folder's lock, as its lock file says; 0 while there is none.
qint64 lockHolder(const QString &home) {
    return readLines(QDir(home).filePath(FolderLock::LockFileName)).value(0).toLongLong();
}

// The client has set up its signal handlers: a SIGTERM from now on closes it with its data
// saved.
bool catchesSigterm(qint64 pid) {
    for (const QString &line : readLines(u"/proc/%1/status"_s.arg(pid))) {
        if (line.startsWith(u"SigCgt:"_s))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

void writeAccount(const QString &home, const QString &server, bool autoConnect) {
    IniSettingsStore store(QDir(home).filePath(u"settings.ini"_s));
    store.Write(u"LOGINHOST"_s, server);
    store.Write(u"GAMEDOMAIN"_s, QString());
    store.Write(u"GLVUSERNAME"_s, u"demo"_s);
    store.Write(u"SAVEPASS"_s, u"True"_s);
    store.Write(u"GLVPASS"_s, *ScramblePassword(u"demo"));
    store.Write(u"AUTOLOAD"_s, autoConnect ? u"True"_s : u"False"_s);
    ASSERT_TRUE(store.Flush());
}

// A hundred messages as the message list keeps them: body, date, number, sender, subject.
QByteArray bigMessageList() {
    QByteArray bytes;
    for (int i = 1; i <= 100; ++i) {
        bytes += "Message body number " + QByteArray::number(i) + '\0' + "01.02.2026 10:00" + '\0' +
                 QByteArray::number(i) + '\0' + "sender" + '\0' + "subject\r\n";
    }
    return bytes;
}

} // namespace

// A first start makes the folder; a session logs in, fetches the player and keeps its history
// (database, WAL, shared memory) beside the map, the details, the messages and catalogues.
TEST(DataFolderProcess, the_folder_and_every_file_in_it_are_for_the_player_only) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"new/home"_s);
    EmulatorProcess emulator;
    const QString log = root.filePath(u"emulator.log"_s);
    ASSERT_TRUE(emulator.Start({u"--log"_s, log, u"--seed"_s, u"7"_s}))
        << emulator.Errors().toStdString();
    {
        SCOPED_TRACE("a first start");
        ClientProcess client(home);
        client.SetUmask(022);
        ASSERT_TRUE(client.Start());
        ASSERT_TRUE(ClientRun::WaitFor([&] { return lockHolder(home) == client.Pid(); }, 20000));
        EXPECT_EQ(openToOthers(home), QStringList());
        ASSERT_TRUE(client.Terminate());
        EXPECT_EQ(openToOthers(home), QStringList());
        EXPECT_TRUE(QFile::exists(QDir(home).filePath(u"settings.ini"_s)));
    }
    writeAccount(home, emulator.Address(), true);
    {
        SCOPED_TRACE("a session");
        ClientProcess client(home);
        client.SetUmask(022);
        ASSERT_TRUE(client.Start());
        const QString wal = QDir(home).filePath(u"history.sqlite-wal"_s);
        ASSERT_TRUE(ClientRun::WaitFor(
            [&] { return QFile::exists(wal) && readLines(log).join(u' ').contains(u"&ds="_s); },
            30000))
            << readLines(log).join(u'\n').toStdString();
        EXPECT_EQ(openToOthers(home), QStringList());
        ASSERT_TRUE(client.Terminate());
        EXPECT_EQ(client.Process().exitCode(), 0);
    }
    EXPECT_EQ(openToOthers(home), QStringList());
    for (const QString &name :
         {u"Maplist.txt"_s, u"StarInfoList.txt"_s, u"MessageList.txt"_s, u"Cmplist.txt"_s,
          u"Buildlist.txt"_s, u"settings.ini"_s, u"history.sqlite"_s})
        EXPECT_TRUE(QFile::exists(QDir(home).filePath(name))) << name.toStdString();
    // The folders above it are the desktop's.
    EXPECT_EQ(FileMode(root.filePath(u"new"_s)), 0755u);
}

TEST(DataFolderProcess, an_older_folder_open_to_everyone_is_narrowed_at_start) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home"_s);
    ASSERT_TRUE(QDir().mkdir(home));
    const QDir dir(home);
    writeAccount(home, u"127.0.0.1:9"_s, false);
    writeFile(dir.filePath(u"Maplist.txt"_s), MapFileBytes(300));
    writeFile(dir.filePath(u"MessageList.txt"_s), bigMessageList());
    writeFile(dir.filePath(u"GlvLog.txt"_s), "[01-02-202610:00:00]: Запрос чата\r\n");
    writeFile(dir.filePath(u"history.sqlite"_s), QByteArray());
    chmodTo(home, 0755);
    for (const QString &name : dir.entryList(QDir::Files))
        chmodTo(dir.filePath(name), 0644);

    ClientProcess client(home);
    client.SetUmask(022);
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(ClientRun::WaitFor([&] { return openToOthers(home).isEmpty(); }, 20000))
        << openToOthers(home).join(u", "_s).toStdString();
    ASSERT_TRUE(client.Terminate());
    EXPECT_EQ(openToOthers(home), QStringList());
    EXPECT_EQ(FileBytes(dir.filePath(u"Maplist.txt"_s)),
              MapFileBytes(300)); // narrowed, not changed
}

TEST(DataFolderProcess, a_second_start_on_the_folder_is_passed_to_the_first_and_ends) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home"_s);
    const QString other = root.filePath(u"other"_s);
    ClientProcess first(home);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(ClientRun::WaitFor([&] { return lockHolder(home) == first.Pid(); }, 20000));

    ClientProcess second(home);
    second.CaptureErrors();
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.Process().waitForFinished(15000));
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    const QString told = u"galvor-client: another client (process %1) runs on the data folder "
                         u"%2/: its window is brought to the front"_s.arg(first.Pid())
                             .arg(home);
    EXPECT_TRUE(second.ErrorLines().contains(told))
        << second.ErrorLines().join(u'\n').toStdString();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(lockHolder(home), first.Pid());

    // GALVOR_HOME elsewhere: a client of its own, beside the first.
    ClientProcess elsewhere(other);
    ASSERT_TRUE(elsewhere.Start());
    ASSERT_TRUE(ClientRun::WaitFor([&] { return lockHolder(other) == elsewhere.Pid(); }, 20000));
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(elsewhere.Running());
    ASSERT_TRUE(elsewhere.Terminate());
    ASSERT_TRUE(first.Terminate());
    EXPECT_EQ(first.Process().exitCode(), 0);
    EXPECT_FALSE(QFile::exists(QDir(home).filePath(FolderLock::LockFileName)));
}

TEST(DataFolderProcess, the_lock_and_socket_of_a_killed_client_are_taken_over) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home"_s);
    const QString socket = FolderLock::ServerName(home);
    {
        ClientProcess killed(home);
        ASSERT_TRUE(killed.Start());
        ASSERT_TRUE(ClientRun::WaitFor(
            [&] { return lockHolder(home) == killed.Pid() && QFileInfo::exists(socket); }, 20000));
        ::kill(pid_t(killed.Pid()), SIGKILL);
        ASSERT_TRUE(killed.Process().waitForFinished(10000));
    }
    // What it left behind.
    ASSERT_TRUE(QFileInfo::exists(QDir(home).filePath(FolderLock::LockFileName)));
    ASSERT_TRUE(QFileInfo::exists(socket));

    ClientProcess next(home);
    ASSERT_TRUE(next.Start());
    ASSERT_TRUE(ClientRun::WaitFor([&] { return lockHolder(home) == next.Pid(); }, 20000));
    // The socket is the new client's: a further start reaches it.
    ClientProcess further(home);
    further.CaptureErrors();
    ASSERT_TRUE(further.Start());
    ASSERT_TRUE(further.Process().waitForFinished(15000));
    EXPECT_EQ(further.Process().exitCode(), 0);
    EXPECT_TRUE(further.ErrorLines().join(u'\n').contains(
        u"another client (process %1) runs on"_s.arg(next.Pid())))
        << further.ErrorLines().join(u'\n').toStdString();
    EXPECT_TRUE(next.Running());
    ASSERT_TRUE(next.Terminate());
}

namespace {

// What a test of a failing disk starts with: a home whose settings, map and messages are
// larger than the file size limit it runs under, so that none of them can be saved again.
struct FullDiskHome {
    enum class Kind { FileSizeLimit, ReadOnlyFolder };

    explicit FullDiskHome(Kind kind) : kind(kind), home(root.filePath(u"home"_s)) {}

    void Fill() {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkdir(home));
        const QDir dir(home);
        {
            IniSettingsStore store(dir.filePath(u"settings.ini"_s));
            store.Write(u"GLVUSERNAME"_s, u"demo"_s);
            // Keys of a newer client, which this one keeps.
            for (int i = 0; i < 150; ++i)
                store.Write(u"NEWER%1"_s.arg(i), u"a value of about forty characters, %1"_s.arg(i));
            ASSERT_TRUE(store.Flush());
        }
        writeFile(dir.filePath(u"Maplist.txt"_s), MapFileBytes(300));
        writeFile(dir.filePath(u"MessageList.txt"_s), bigMessageList());
        for (const QString &name : {u"StarInfoList.txt"_s, u"Cmplist.txt"_s, u"Buildlist.txt"_s})
            writeFile(dir.filePath(name), QByteArray());
        for (const QString &name : dir.entryList(QDir::Files))
            before[name] = FileBytes(dir.filePath(name));
    }

    // Past the limit only the big files fail; in a folder that cannot be written every one.
    QStringList Failing() const {
        if (kind == Kind::FileSizeLimit)
            return {u"Maplist.txt"_s, u"MessageList.txt"_s, u"settings.ini"_s};
        return Files();
    }
    QStringList Files() const {
        QStringList names;
        for (const auto &entry : before)
            names << entry.first;
        return names;
    }

    // Sets the client up to run on the home under the failing condition; false, with `why`,
    // when that cannot be done here.
    bool Prepare(ClientProcess &client, QString &why) {
        client.CaptureErrors();
        client.SetUmask(022);
        if (kind == Kind::FileSizeLimit) {
            client.SetFileSizeLimit(4096);
            return true;
        }
        // Root writes into any folder: the client runs as an unprivileged user then, who
        // owns the home but may not write into it.
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            const QString userHome = root.filePath(u"user"_s);
            if (!QDir().mkdir(userHome)) {
                why = u"no folder for the user"_s;
                return false;
            }
            QStringList paths{home, userHome};
            for (const QString &name : Files())
                paths << QDir(home).filePath(name);
            for (const QString &path : paths) {
                if (::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0) {
                    why = u"cannot hand %1 to an unprivileged user"_s.arg(path);
                    return false;
                }
            }
            chmodTo(root.path(), 0755);
            client.SetUser(nobody, nobody);
            client.SetVariable(u"HOME"_s, userHome);
        }
        chmodTo(home, 0555);
        return true;
    }

    Kind kind;
    QTemporaryDir root;
    QString home;
    std::map<QString, QByteArray> before;
};

} // namespace

// The close on a full disk: every file that cannot be written keeps its content, each is
// told once on stderr with its reason, and the client ends with its usual status (a file size
// limit raises SIGXFSZ, which would otherwise end it at the first write).
TEST(DataFolderProcess, files_that_cannot_be_saved_keep_their_content_and_are_told_once_each) {
    const struct {
        FullDiskHome::Kind kind;
        const char *name;
        QString why;
    } cases[] = {{FullDiskHome::Kind::FileSizeLimit, "past a file size limit",
                  u"файл больше, чем разрешено записывать"_s},
                 {FullDiskHome::Kind::ReadOnlyFolder, "in a folder the user may not write",
                  u"нет прав на запись в папку или файл"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FullDiskHome disk(c.kind);
        disk.Fill();
        ClientProcess client(disk.home);
        QString why;
        ASSERT_TRUE(disk.Prepare(client, why)) << why.toStdString();
        ASSERT_TRUE(client.Start());
        ASSERT_TRUE(ClientRun::WaitFor([&] { return catchesSigterm(client.Pid()); }, 20000));
        ASSERT_TRUE(client.Terminate());
        EXPECT_EQ(client.Process().exitCode(), 0);
        chmodTo(disk.home, 0700);

        const QDir dir(disk.home);
        for (const QString &name : disk.Failing())
            EXPECT_EQ(FileBytes(dir.filePath(name)), disk.before[name]) << name.toStdString();
        const QStringList lines = client.ErrorLines().filter(u"Не удалось сохранить"_s);
        for (const QString &name : disk.Files()) {
            const QString told =
                u"galvor-client: "_s + SaveProblems::MessageText(dir.filePath(name), c.why);
            EXPECT_EQ(lines.count(told), disk.Failing().contains(name) ? 1 : 0)
                << name.toStdString() << "\n"
                << lines.join(u'\n').toStdString();
        }
        EXPECT_EQ(lines.size(), disk.Failing().size()) << lines.join(u'\n').toStdString();
    }
}

namespace {

// The X window of a process once it is on screen; 0 when it does not show.
qulonglong windowOf(const FramedDesktop &desktop, qint64 pid) {
    // The main window, not the progress window the map's loading shows for a moment.
    const QByteArray found =
        desktop.Run(u"xdotool"_s,
                    {u"search"_s, u"--sync"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                     QString::number(pid), u"--name"_s, u"Galvor Client"_s},
                    20000);
    return QByteArray(found.trimmed().split('\n').value(0)).toULongLong();
}

qulonglong activeWindow(const FramedDesktop &desktop) {
    const QByteArray out = desktop.Run(u"xprop"_s, {u"-root"_s, u"_NET_ACTIVE_WINDOW"_s});
    const qsizetype hash = out.indexOf('#');
    return hash < 0 ? 0 : out.mid(hash + 1).trimmed().toULongLong(nullptr, 16);
}

void onDesktop(ClientProcess &client, const FramedDesktop &desktop) {
    const QProcessEnvironment env = desktop.Environment();
    client.SetVariable(u"DISPLAY"_s, env.value(u"DISPLAY"_s));
    client.SetVariable(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
}

} // namespace

TEST(DataFolderProcess, a_second_start_brings_the_window_to_the_front_under_a_window_manager) {
    if (const QString tool = FramedDesktop::MissingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    FramedDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home"_s);
    const QString other = root.filePath(u"other"_s);
    for (const QString &h : {home, other}) {
        ASSERT_TRUE(QDir().mkdir(h));
        writeAccount(h, u"127.0.0.1:9"_s, false); // no first-run settings dialog
    }
    ClientProcess first(home);
    onDesktop(first, desktop);
    ASSERT_TRUE(first.Start());
    const qulonglong firstWindow = windowOf(desktop, first.Pid());
    ASSERT_NE(firstWindow, 0u);
    ClientProcess elsewhere(other);
    onDesktop(elsewhere, desktop);
    ASSERT_TRUE(elsewhere.Start());
    const qulonglong otherWindow = windowOf(desktop, elsewhere.Pid());
    ASSERT_NE(otherWindow, 0u);

    const struct {
        bool minimized;
        const char *name;
    } cases[] = {{false, "behind another window"}, {true, "minimized"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.minimized)
            desktop.Run(u"xdotool"_s,
                        {u"windowminimize"_s, u"--sync"_s, QString::number(firstWindow)});
        desktop.Run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, QString::number(otherWindow)});
        ASSERT_TRUE(
            ClientRun::WaitFor([&] { return activeWindow(desktop) == otherWindow; }, 10000));

        ClientProcess second(home);
        onDesktop(second, desktop);
        ASSERT_TRUE(second.Start());
        ASSERT_TRUE(second.Process().waitForFinished(15000));
        EXPECT_EQ(second.Process().exitCode(), 0);
        EXPECT_TRUE(ClientRun::WaitFor([&] { return activeWindow(desktop) == firstWindow; }, 10000))
            << std::hex << activeWindow(desktop);
        EXPECT_TRUE(desktop.Run(u"xprop"_s, {u"-id"_s, QString::number(firstWindow), u"WM_STATE"_s})
                        .contains("Normal"));
    }
    ASSERT_TRUE(elsewhere.Terminate());
    ASSERT_TRUE(first.Terminate());
}

// The player closes the window on a disk that takes no more: no box waits for an answer (the
// map's report and its retry question would), so the client ends at once.
TEST(DataFolderProcess, the_players_close_on_a_full_disk_ends_within_two_seconds) {
    if (const QString tool = FramedDesktop::MissingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    FramedDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    FullDiskHome disk(FullDiskHome::Kind::FileSizeLimit);
    disk.Fill();
    ClientProcess client(disk.home);
    QString why;
    ASSERT_TRUE(disk.Prepare(client, why)) << why.toStdString();
    onDesktop(client, desktop);
    ASSERT_TRUE(client.Start());
    const qulonglong window = windowOf(desktop, client.Pid());
    ASSERT_NE(window, 0u);
    desktop.Run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, QString::number(window)});
    ASSERT_TRUE(ClientRun::WaitFor([&] { return activeWindow(desktop) == window; }, 10000));

    desktop.Run(u"xdotool"_s, {u"key"_s, u"alt+F4"_s});
    ASSERT_TRUE(client.Process().waitForFinished(2000));
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0);
    const QDir dir(disk.home);
    for (const QString &name : disk.Failing())
        EXPECT_EQ(FileBytes(dir.filePath(name)), disk.before[name]) << name.toStdString();
    const QStringList lines = client.ErrorLines().filter(u"Не удалось сохранить"_s);
    EXPECT_EQ(lines.size(), disk.Failing().size()) << lines.join(u'\n').toStdString();
}
