#include "integration/EmulatorProcess.h"
#include "integration/FramedDesktop.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "integration/ClientRun.h"
#include "starmap/GalaxyMap.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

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
        ClientRun::PointAtEmulator(store, emulator.Address());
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

// Isolated light spots on the black of a screenshot within `area`: the map's stars, whose
// pictures are at most 12 pixels across with black all round; each by the middle of its
// light pixels. Lines (fleets' courses), text and the larger fleet pictures are left out.
std::vector<QPointF> LightSpots(const QImage &shot, const QRect &area) {
    const auto light = [&shot](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) > 40;
    };
    const auto dark = [&shot](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) <= 12;
    };
    const QRect inside = area.intersected(shot.rect().adjusted(4, 4, -4, -4));
    std::vector<bool> seen(size_t(shot.width()) * size_t(shot.height()));
    std::vector<QPointF> spots;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (seen[size_t(y) * size_t(shot.width()) + size_t(x)] || !light(x, y))
                continue;
            // The spot's light pixels, 8-connected.
            std::vector<QPoint> todo{{x, y}};
            QRect box(x, y, 1, 1);
            double sumX = 0, sumY = 0;
            int count = 0;
            seen[size_t(y) * size_t(shot.width()) + size_t(x)] = true;
            while (!todo.empty() && count < 1000) {
                const QPoint p = todo.back();
                todo.pop_back();
                box |= QRect(p, QSize(1, 1));
                sumX += p.x();
                sumY += p.y();
                ++count;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!shot.rect().contains(q))
                            continue;
                        const size_t at = size_t(q.y()) * size_t(shot.width()) + size_t(q.x());
                        if (!seen[at] && light(q.x(), q.y())) {
                            seen[at] = true;
                            todo.push_back(q);
                        }
                    }
            }
            if (box.width() > 12 || box.height() > 12 || box.width() < 2 || box.height() < 2 ||
                !inside.contains(box))
                continue;
            bool alone = true;
            const QRect ring = box.adjusted(-3, -3, 3, 3);
            for (int ry = ring.top(); ry <= ring.bottom() && alone; ++ry)
                for (int rx = ring.left(); rx <= ring.right() && alone; ++rx)
                    if (!box.contains(rx, ry) && !dark(rx, ry))
                        alone = false;
            if (alone)
                spots.emplace_back(sumX / count, sumY / count);
        }
    }
    return spots;
}

// The spot of `spots` nearest to `to`, and how far it is (a large number when none).
std::pair<QPointF, double> Nearest(const std::vector<QPointF> &spots, QPointF to) {
    std::pair<QPointF, double> best{QPointF(), 1e9};
    for (const QPointF &p : spots) {
        const double d = std::hypot(p.x() - to.x(), p.y() - to.y());
        if (d < best.second)
            best = {p, d};
    }
    return best;
}

} // namespace

// The galaxy map as a new player meets it: the wheel zooms by a step that is felt at the
// galaxy's scale too, around the pointer, so the star under it stays there while the others
// spread out; a resting pointer over a star shows a tooltip; the search opens beside the
// main window.
TEST_F(DesktopPathsTest, the_wheel_zooms_around_the_pointer_and_a_star_tells_what_it_is) {
    Store(u"GLVUSERNAME"_s, u"demo"_s);
    Store(u"SAVEPASS"_s, u"True"_s);
    Store(u"GLVPASS"_s, *ScramblePassword(u"demo"));
    Store(u"AUTOLOAD"_s, u"True"_s);
    Store(u"LASTSECTION"_s, u"2"_s);
    // The galaxy in view, as the demo starts; the window at the top left, room on its right.
    Store(u"MAPX"_s, u"32500"_s);
    Store(u"MAPY"_s, u"32500"_s);
    Store(u"MAPZ"_s, u"40000"_s);
    Store(u"FORMLEFT"_s, u"0"_s);
    Store(u"FORMTOP"_s, u"0"_s);
    Store(u"FORMWIDTH"_s, QString::number(1120 * 15));
    Store(u"FORMHEIGHT"_s, QString::number(760 * 15));
    const QString main = Start();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(WaitForRequest(u"o3=1"_s)) << Requests().join(u'\n').toStdString();
    const FramedDesktop::Placement placed = desktop.Settled(main);
    const QRect inside = desktop.Inside(main);
    // Well inside the map, between the left menu and the star panel.
    const QRect map = inside.adjusted(240, 90, -260, -50);
    const QPoint away(1590, 1190);
    desktop.MovePointer(away);

    std::vector<QPointF> stars;
    ASSERT_TRUE(ClientRun::WaitFor([&] {
        stars = LightSpots(desktop.Screenshot(), map);
        return stars.size() >= 6;
    })) << "the map shows its stars: "
        << stars.size();

    // A star off the map's middle to rest on, and another whose place after the zoom is in
    // view, to see the map spread out around the first.
    constexpr int Notches = 4;
    qint32 zoom = 40000;
    for (int i = 0; i < Notches; ++i)
        zoom = GalaxyMap::ZoomIn(zoom);
    const double spread = 40000.0 / zoom;
    const QRectF keep = QRectF(map).adjusted(15, 15, -15, -15);
    std::optional<std::pair<QPointF, QPointF>> pick;
    for (const QPointF &star : stars) {
        if (pick || std::hypot(star.x() - map.center().x(), star.y() - map.center().y()) < 90)
            continue;
        for (const QPointF &other : stars) {
            const QPointF after = star + (other - star) * spread;
            if (other != star && keep.contains(after) &&
                std::hypot(other.x() - star.x(), other.y() - star.y()) > 40) {
                pick = std::pair(star, other);
                break;
            }
        }
    }
    ASSERT_TRUE(pick) << stars.size() << " stars, none to test with";
    const auto [star, other] = *pick;
    const QPoint pointer = star.toPoint();

    // Resting on the star: a tooltip, a window of the client's own.
    const qsizetype shown = desktop.ShownClientWindows();
    desktop.MovePointer(pointer);
    EXPECT_TRUE(ClientRun::WaitFor([&] { return desktop.ShownClientWindows() > shown; }))
        << "no tooltip over the star at " << pointer.x() << "," << pointer.y();

    // Four notches towards the player zoom in; the pointer then leaves, and its tooltip too.
    desktop.Wheel(pointer, 5, Notches);
    desktop.MovePointer(away);
    EXPECT_TRUE(ClientRun::WaitFor([&] { return desktop.ShownClientWindows() == shown; }));
    const QPointF otherAfter = star + (other - star) * spread;
    std::vector<QPointF> after;
    EXPECT_TRUE(ClientRun::WaitFor([&] {
        after = LightSpots(desktop.Screenshot(), map);
        return Nearest(after, otherAfter).second <= 3;
    })) << "the other star is not where a zoom around the pointer puts it: nearest "
        << Nearest(after, otherAfter).second << " pixels away";
    EXPECT_LE(Nearest(after, star).second, 2.0) << "the star under the pointer moved";

    // The search opens beside the main window, not over the map. "Найти..." from the menu by
    // its access keys; a key sent before the menu took the keyboard is lost, so the menu is
    // closed and the keys are sent again.
    QString search;
    for (int attempt = 0; attempt < 5 && search.isEmpty(); ++attempt) {
        Keys(main, {u"Escape"_s, u"Escape"_s, u"alt+Cyrillic_ka"_s, u"Cyrillic_en"_s});
        search = desktop.FindWindow(u"Поиск звезд"_s, 4000);
    }
    ASSERT_FALSE(search.isEmpty());
    const FramedDesktop::Placement beside = desktop.Settled(search);
    EXPECT_GE(beside.Frame.x(), placed.Frame.x() + placed.Extents.left() + placed.Inside.width())
        << "at " << beside.Frame.x();
    desktop.CloseWindow(search);

    Close(main);
    EXPECT_EQ(Stored(u"MAPZ"_s).toInt(), zoom);
}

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
    // Each of those sends what its entry always asks for: the messages their new ones, the map
    // its first refresh of the day. The fleets ask only when theirs are stale, which depends on
    // when the start's own fleet request went, so the fleets' key is seen in the section kept
    // at the close.
    const struct {
        const char *key;
        QString request;
    } keys[] = {{"alt+6", u"o7=1"_s}, {"alt+4", u"o3=1"_s}, {"alt+6", u"o7=1"_s}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        const qsizetype before = Requests().size();
        Keys(main, {QString::fromLatin1(k.key)});
        EXPECT_TRUE(WaitForRequest(k.request, before)) << Requests().join(u'\n').toStdString();
    }
    Keys(main, {u"alt+5"_s});
    Close(main);
    EXPECT_EQ(Stored(u"LASTSECTION"_s).toStdString(), "3");
    EXPECT_EQ(Stored(u"GLVUSERNAME"_s).toStdString(), "demo");

    // Connecting at start, the client enters the fleets again and nothing before them.
    Store(u"SAVEPASS"_s, u"True"_s);
    Store(u"GLVPASS"_s, *ScramblePassword(u"demo"));
    Store(u"AUTOLOAD"_s, u"True"_s);
    const qsizetype before = Requests().size();
    const QString again = Start();
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(WaitForRequest(u"o4=1"_s, before)) << Requests().join(u'\n').toStdString();
    EXPECT_EQ(SinceLogin().value(0), u"a=***&o4=1"_s) << SinceLogin().join(u'\n').toStdString();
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
    ASSERT_FALSE(desktop.FindTrayIcon(u"Torvek's Galvor Client"_s).isNull())
        << "no icon in the notification area";
    const auto visible = [this, &main] {
        return desktop
            .Run(u"xdotool"_s,
                 {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Torveks Galvor Client$"_s})
            .contains(main.toLatin1());
    };
    const auto shownWindows = [this] {
        return desktop.ShownClientWindows();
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
        // Where the icon is now: the area may have laid its icons out again.
        const QPoint icon = desktop.FindTrayIcon(u"Torvek's Galvor Client"_s);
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
