#include "integration/EmulatorProcess.h"
#include "integration/FramedDesktop.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The demo as a player meets it: the client and the demo world on a framed X desktop, driven
// by keyboard and mouse through xdotool; the demo world's request log tells what the client
// asked for.
class DesktopPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString tool = FramedDesktop::MissingTool(); !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(desktop.Start());
        log = home.filePath(u"emulator.log"_s);
        ASSERT_TRUE(emulator.Start({u"--log"_s, log, u"--stars"_s, u"40"_s}))
            << emulator.Errors().toStdString();
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        store.Write(u"LOGINHOST"_s, emulator.Address());
        store.Write(u"GAMEDOMAIN"_s, QString());
        store.Write(u"SITEURL"_s, u"http://"_s + emulator.Address());
        // The message of the day would take the keyboard from the main window.
        store.Write(u"POPUP"_s, u"False"_s);
        store.Flush();
    }

    void Store(const QString &key, const QString &value) {
        IniSettingsStore store(home.filePath(u"settings.ini"_s));
        store.Write(key, value);
        store.Flush();
    }
    QString Stored(const QString &key) { return ClientRun::StoredSetting(home.path(), key); }

    // The query of each request the demo world had, in order.
    QStringList Requests() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QString::fromUtf8(line).section(u'?', 1);
        return out;
    }
    // The requests since the last login.
    QStringList SinceLogin() const {
        const QStringList all = Requests();
        qsizetype last = -1;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].startsWith(u"Log="_s))
                last = i;
        return last < 0 ? QStringList() : all.mid(last + 1);
    }
    bool WaitForRequest(const QString &part, qsizetype after = 0) {
        return ClientRun::WaitFor([&] { return Requests().mid(after).join(u'\n').contains(part); });
    }

    QString Start() { return desktop.StartClient(client, home.path()); }
    void Keys(const QString &window, const QStringList &keys) {
        desktop.Run(u"xdotool"_s,
                    QStringList{u"windowactivate"_s, u"--sync"_s, window, u"key"_s} + keys);
    }
    void Type(const QString &window, const QString &text) {
        desktop.Run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window, u"type"_s,
                                   u"--delay"_s, u"30"_s, text});
    }
    void Close(const QString &window) { EXPECT_TRUE(desktop.CloseClient(client, window)); }

    QTemporaryDir home;
    FramedDesktop desktop;
    EmulatorProcess emulator;
    QString log;
    QProcess client;
};

} // namespace

// The first run leads to play: the settings open on the name, their OK logs in; Alt and a
// digit choose the sections of the left menu; the section left last opens at the next start.
TEST_F(DesktopPathsTest, a_first_run_logs_in_at_ok_and_the_next_start_opens_the_last_section) {
    const QString main = Start();
    ASSERT_FALSE(main.isEmpty());
    const QString settings = desktop.FindWindow(u"Настройки клиента"_s);
    ASSERT_FALSE(settings.isEmpty()) << "no account: the settings open";
    EXPECT_TRUE(Requests().isEmpty());
    Type(settings, u"demo"_s);
    Keys(settings, {u"Tab"_s});
    Type(settings, u"demo"_s);
    Keys(settings, {u"Return"_s});
    ASSERT_TRUE(WaitForRequest(u"o1=1&o2=1"_s)) << Requests().join(u'\n').toStdString();
    EXPECT_TRUE(Requests().value(0).startsWith(u"Log=demo&Pas="_s));

    // Alt+6 is the sixth entry, the messages; Alt+5 the fifth, the fleets; Alt+4 the map.
    const struct {
        const char *key;
        QString request;
    } keys[] = {
        {"alt+6", u"o7=1"_s}, {"alt+5", u"o4=1"_s}, {"alt+4", u"o3=1"_s}, {"alt+6", u"o7=1"_s}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        const qsizetype before = Requests().size();
        Keys(main, {QString::fromLatin1(k.key)});
        EXPECT_TRUE(WaitForRequest(k.request, before)) << Requests().join(u'\n').toStdString();
    }
    Close(main);
    EXPECT_EQ(Stored(u"LASTSECTION"_s).toStdString(), "4");
    EXPECT_EQ(Stored(u"GLVUSERNAME"_s).toStdString(), "demo");

    // Connecting at start, the client enters the messages again and nothing before them.
    Store(u"SAVEPASS"_s, u"True"_s);
    Store(u"GLVPASS"_s, *ScramblePassword(u"demo"));
    Store(u"AUTOLOAD"_s, u"True"_s);
    const qsizetype before = Requests().size();
    const QString again = Start();
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(WaitForRequest(u"o7=1"_s, before)) << Requests().join(u'\n').toStdString();
    EXPECT_EQ(SinceLogin().value(0), u"a=***&o7=1"_s) << SinceLogin().join(u'\n').toStdString();
    Close(again);
}

// A refused password is put right from its box: "Настройки..." opens the account with the
// keyboard in the password, and the OK logs in at once.
TEST_F(DesktopPathsTest, a_wrong_password_is_mended_from_its_box_and_the_ok_logs_in) {
    Store(u"GLVUSERNAME"_s, u"demo"_s);
    Store(u"SAVEPASS"_s, u"True"_s);
    Store(u"GLVPASS"_s, *ScramblePassword(u"wrong"));
    Store(u"AUTOLOAD"_s, u"True"_s);
    const QString main = Start();
    ASSERT_FALSE(main.isEmpty());
    const QString box = desktop.FindWindow(u"^Torvek's Galvor Client$"_s);
    ASSERT_FALSE(box.isEmpty()) << "the wrong-password box";
    EXPECT_EQ(Requests().size(), 1);
    // "&Настройки..." by its access key, which presses it wherever the box's focus is; a key
    // sent before the box took the keyboard is lost, and is sent again.
    QString settings;
    for (int attempt = 0; attempt < 5 && settings.isEmpty(); ++attempt) {
        Keys(box, {u"alt+Cyrillic_en"_s});
        settings = desktop.FindWindow(u"Настройки клиента"_s, 4000);
    }
    ASSERT_FALSE(settings.isEmpty());
    Type(settings, u"demo"_s);
    Keys(settings, {u"Return"_s});
    ASSERT_TRUE(WaitForRequest(u"o1=1&o2=1"_s)) << Requests().join(u'\n').toStdString();
    EXPECT_EQ(Requests().filter(u"Log=demo"_s).size(), 2);
    Close(main);
    // The mended password is the one kept.
    EXPECT_EQ(IniSettingsStore(home.filePath(u"settings.ini"_s)).Read(u"GLVPASS"_s),
              ScramblePassword(u"demo"));
}

// In a notification area the client's icon has a menu: "Показать" brings back the window that
// hid there when minimized, "Выход" ends the client as its own close does.
TEST_F(DesktopPathsTest, the_tray_menu_brings_the_hidden_window_back_and_exits) {
    if (!desktop.StartTray())
        GTEST_SKIP() << "trayer is not installed (scripts/install-deps.sh installs it)";
    Store(u"GLVUSERNAME"_s, u"demo"_s);
    Store(u"TRAY"_s, u"True"_s);
    Store(u"MINIMIZ"_s, u"True"_s);
    const QString main = Start();
    ASSERT_FALSE(main.isEmpty());
    // The icon is a small window of the client's inside the area, named after it.
    const QPoint icon = desktop.FindTrayIcon(u"Torvek's Galvor Client"_s);
    ASSERT_FALSE(icon.isNull()) << "no icon in the notification area";
    const auto visible = [this, &main] {
        return desktop
            .Run(u"xdotool"_s,
                 {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Torveks Galvor Client$"_s})
            .contains(main.toLatin1());
    };
    const auto shownWindows = [this] {
        return desktop
            .Run(u"xdotool"_s,
                 {u"search"_s, u"--onlyvisible"_s, u"--classname"_s, u"galvor-client"_s})
            .trimmed()
            .split('\n')
            .size();
    };
    // A right click opens the menu, a window of its own; the keys go to it once it is there.
    // Before, the client shows `closed` windows: a menu still closing is not the new one.
    const qsizetype withWindow = shownWindows();
    QElapsedTimer sinceClick;
    const auto menu = [&](qsizetype closed, const QStringList &keys) {
        EXPECT_TRUE(ClientRun::WaitFor([&] { return shownWindows() == closed; }));
        // Two right clicks within the double-click time (Qt's 400 ms on this desktop) are a
        // double click, which brings the window forward and so closes the menu: the next
        // click waits until it is a click of its own.
        if (sinceClick.isValid())
            ClientRun::WaitFor([&] { return sinceClick.elapsed() > 600; });
        sinceClick.start();
        desktop.Run(u"xdotool"_s, {u"mousemove"_s, QString::number(icon.x()),
                                   QString::number(icon.y()), u"click"_s, u"3"_s});
        EXPECT_TRUE(ClientRun::WaitFor([&] { return shownWindows() > closed; })) << "no menu";
        desktop.Run(u"xdotool"_s, QStringList{u"key"_s} + keys);
    };

    desktop.Run(u"xdotool"_s, {u"windowminimize"_s, main});
    ASSERT_TRUE(ClientRun::WaitFor([&] { return !visible(); })) << "minimized into the tray";
    menu(withWindow - 1, {u"Down"_s, u"Return"_s});
    EXPECT_TRUE(ClientRun::WaitFor(visible)) << "Показать";

    menu(withWindow, {u"Down"_s, u"Down"_s, u"Return"_s});
    ASSERT_TRUE(client.waitForFinished(20000)) << "Выход";
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(Stored(u"FORMSTATE"_s).toStdString(), "0");
    EXPECT_TRUE(QFile::exists(home.filePath(u"Maplist.txt"_s)));
}
