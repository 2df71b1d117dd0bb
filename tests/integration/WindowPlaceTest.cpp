#include "integration/FramedDesktop.h"

#include "shell/FormGeometry.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The client with its own home on the framed desktop, one start at a time.
class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString tool = FramedDesktop::MissingTool(); !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed";
        ASSERT_TRUE(home.isValid());
    }

    void Store(const std::map<QString, QString> &values) {
        QSettings s(home.filePath(u"settings.ini"_s), QSettings::IniFormat);
        s.beginGroup(u"SETTINGS"_s);
        // An account, so that no first-run dialog takes the keyboard.
        s.setValue(u"GLVUSERNAME"_s, u"demo"_s);
        for (const auto &[key, value] : values)
            s.setValue(key, value);
    }
    QString Stored(const QString &key) { return ClientRun::StoredSetting(home.path(), key); }

    QString StartClient(FramedDesktop &desktop) { return desktop.StartClient(client, home.path()); }
    void CloseClient(FramedDesktop &desktop, const QString &window) {
        EXPECT_TRUE(desktop.CloseClient(client, window));
    }

    // Starts and closes the client, and tells where the player saw its window.
    FramedDesktop::Placement Run(FramedDesktop &desktop) {
        const QString window = StartClient(desktop);
        EXPECT_FALSE(window.isEmpty());
        if (window.isEmpty())
            return {};
        const FramedDesktop::Placement p = desktop.Settled(window);
        CloseClient(desktop, window);
        return p;
    }

    QTemporaryDir home;
    QProcess client;
};

// The window manager's title bar lies inside the screen.
void expectTitleOnScreen(const FramedDesktop::Placement &p, const QSize &screen) {
    EXPECT_GE(p.Frame.y(), 0);
    EXPECT_GE(p.Frame.x(), 0);
    EXPECT_LE(p.Frame.x() + p.Extents.left() + p.Inside.width() + p.Extents.right(),
              screen.width());
    EXPECT_LE(p.Frame.y() + p.Extents.top() + p.Inside.height() + p.Extents.bottom(),
              screen.height());
}

} // namespace

TEST_F(WindowPlaceTest, the_window_keeps_its_place_over_three_restarts) {
    FramedDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    Store({{u"FORMLEFT"_s, u"1020"_s}, {u"FORMTOP"_s, u"1305"_s}});
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const FramedDesktop::Placement p = Run(desktop);
        EXPECT_EQ(p.Frame, QPoint(68, 87));
        EXPECT_EQ(Stored(u"FORMLEFT"_s).toStdString(), "1020");
        EXPECT_EQ(Stored(u"FORMTOP"_s).toStdString(), "1305");
        EXPECT_EQ(Stored(u"FORMSTATE"_s).toStdString(), "0");
    }
}

TEST_F(WindowPlaceTest, a_first_start_fits_the_screen_centred_and_starts_there_again) {
    for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        QTemporaryDir fresh;
        home.swap(fresh);
        FramedDesktop desktop;
        ASSERT_TRUE(desktop.Start(u"%1x%2x24"_s.arg(screen.width()).arg(screen.height())));
        Store({});
        const QRect available(QPoint(0, 0), screen);
        const QRect expected = StartRect(StoredGeometry(nullptr), 96, available);
        const FramedDesktop::Placement first = Run(desktop);
        EXPECT_EQ(first.Inside, FirstStartSize(available));
        EXPECT_EQ(first.Frame, expected.topLeft());
        expectTitleOnScreen(first, screen);
        const FramedDesktop::Placement second = Run(desktop);
        EXPECT_EQ(second.Frame, first.Frame);
        EXPECT_EQ(second.Inside, first.Inside);
    }
}

TEST_F(WindowPlaceTest, maximized_restored_and_closed_while_maximized_it_comes_back_in_place) {
    FramedDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    Store({{u"FORMLEFT"_s, u"1500"_s},
           {u"FORMTOP"_s, u"300"_s},
           {u"FORMWIDTH"_s, u"12000"_s},
           {u"FORMHEIGHT"_s, u"9000"_s}});
    const FramedDesktop::Placement placed = Run(desktop);
    EXPECT_EQ(placed.Frame, QPoint(100, 20));
    EXPECT_EQ(placed.Inside, QSize(800, 600));

    // Maximized and closed so: only the state is stored.
    QString window = StartClient(desktop);
    ASSERT_FALSE(window.isEmpty());
    desktop.Settled(window);
    desktop.ClickTitle(window);
    EXPECT_TRUE(desktop.Settled(window, true).Maximized);
    CloseClient(desktop, window);
    EXPECT_EQ(Stored(u"FORMSTATE"_s).toStdString(), "2");
    EXPECT_EQ(Stored(u"FORMTOP"_s).toStdString(), "300");

    // It starts maximized; restored, it is where it was, also after a close in that state.
    window = StartClient(desktop);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(desktop.Settled(window, true).Maximized);
    desktop.ClickTitle(window);
    const FramedDesktop::Placement restored = desktop.Settled(window);
    EXPECT_EQ(restored.Frame, placed.Frame);
    EXPECT_EQ(restored.Inside, placed.Inside);
    CloseClient(desktop, window);
    EXPECT_EQ(Stored(u"FORMSTATE"_s).toStdString(), "0");
    EXPECT_EQ(Stored(u"FORMTOP"_s).toStdString(), "300");
    EXPECT_EQ(Run(desktop).Frame, placed.Frame);
}

TEST_F(WindowPlaceTest, a_window_above_the_screen_or_larger_than_it_starts_whole_on_it) {
    const struct {
        const char *name;
        QSize screen;
        std::map<QString, QString> stored;
    } cases[] = {
        {"stored at the very top", QSize(1600, 1200), {{u"FORMTOP"_s, u"0"_s}}},
        {"stored above the screen", QSize(1600, 1200), {{u"FORMTOP"_s, u"-450"_s}}},
        {"stored larger than a small screen",
         QSize(1024, 768),
         {{u"FORMWIDTH"_s, u"27000"_s}, {u"FORMHEIGHT"_s, u"19500"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        home.swap(fresh);
        FramedDesktop desktop;
        ASSERT_TRUE(desktop.Start(u"%1x%2x24"_s.arg(c.screen.width()).arg(c.screen.height())));
        std::map<QString, QString> stored = {{u"FORMLEFT"_s, u"1500"_s}};
        stored.insert(c.stored.begin(), c.stored.end());
        Store(stored);
        const FramedDesktop::Placement first = Run(desktop);
        expectTitleOnScreen(first, c.screen);
        for (int run = 2; run <= 3; ++run) {
            SCOPED_TRACE(run);
            const FramedDesktop::Placement again = Run(desktop);
            EXPECT_EQ(again.Frame, first.Frame);
            EXPECT_EQ(again.Inside, first.Inside);
        }
    }
}
