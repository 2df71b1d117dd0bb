#include "shell/ui/frmMain.h"
#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "components/PluginHost.h"
#include "components/WindowFace.h"
#include "shell/StatusLine.h"
#include "shell/ui/MainTray.h"
#include "shell/ui/cSysTray.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TickHost : public NullPluginHost {
public:
    void PluginTick() override { ++Ticks; }
    int Ticks = 0;
};

// A section control with the timer's repaint method.
class CountingSection : public QWidget {
    Q_OBJECT
public:
    int Repaints = 0;
    Q_INVOKABLE void sRePaintByTimer() { ++Repaints; }
};

class MainWindowTest : public ::testing::Test, protected ClientWindow {
protected:
    MainWindowTest() {
        state.Factory.Register(ProgId::Face, [] { return std::make_unique<StatusOnlyFace>(); });
        state.Factory.Register(ProgId::PluginHost, [] { return std::make_unique<TickHost>(); });
        Start();
        face = static_cast<StatusOnlyFace *>(state.WindowFace.get());
        host = static_cast<TickHost *>(state.PluginHost.get());
    }

    StatusOnlyFace *face = nullptr;
    TickHost *host = nullptr;
};

} // namespace

TEST_F(MainWindowTest, a_first_start_opens_at_a_size_that_fits_the_overview_and_the_screen) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Torveks Galvor Client"_s);
    const QRect available = window->screen()->availableGeometry();
    EXPECT_EQ(window->size(), FirstStartSize(available));
    EXPECT_EQ(window->pos(), StartRect(StoredGeometry(nullptr), 96, available).topLeft());
    EXPECT_EQ(window->CurrentGeometry().State, FormState::Normal);
}

TEST_F(MainWindowTest, idle_tick_shows_idle_status_ticks_host_and_face_and_repaints_section) {
    auto *overview = new CountingSection;
    auto *map = new CountingSection;
    window->AddSection(1, overview);
    window->AddSection(2, map);
    window->TimerTick();
    EXPECT_EQ(face->StatusTexts.last(), IdleStatusText(0, state, state));
    EXPECT_TRUE(face->StatusTexts.last().startsWith(u"Клиент в режиме ожидания... (0 KB)"_s));
    EXPECT_EQ(state.CurrentSection, 1);
    EXPECT_EQ(overview->Repaints, 1);
    EXPECT_EQ(map->Repaints, 0);
    EXPECT_EQ(host->Ticks, 1);
    EXPECT_EQ(face->Ticks, 1);
}

TEST_F(MainWindowTest, busy_tick_only_updates_the_status_line) {
    auto *overview = new CountingSection;
    window->AddSection(1, overview);
    BusyGuard busy(state);
    window->TimerTick();
    EXPECT_EQ(face->StatusTexts.last(), u"Клиент занят. Загрузка данных... (0 KB)"_s);
    EXPECT_EQ(overview->Repaints, 0);
    EXPECT_EQ(host->Ticks, 0);
    EXPECT_EQ(face->Ticks, 0);
}

TEST_F(MainWindowTest, a_window_off_screen_repaints_no_section_and_catches_up_when_back) {
    auto *overview = new CountingSection;
    window->AddSection(1, overview);
    window->SendEvent(1);
    window->showMinimized();
    window->TimerTick();
    EXPECT_EQ(overview->Repaints, 0);
    EXPECT_EQ(face->Ticks, 1); // the rest of the tick runs as ever
    window->showNormal();
    EXPECT_EQ(overview->Repaints, 1); // at once, not at the next tick

    window->hide(); // into the tray
    window->TimerTick();
    EXPECT_EQ(overview->Repaints, 1);
    window->show();
    EXPECT_EQ(overview->Repaints, 2);
    {
        BusyGuard busy(state); // never from inside a request
        window->showMinimized();
        window->showNormal();
    }
    EXPECT_EQ(overview->Repaints, 2);
    window->TimerTick();
    EXPECT_EQ(overview->Repaints, 3);
}

TEST_F(MainWindowTest, send_event_shows_only_the_tagged_section_filling_the_area) {
    auto *overview = new CountingSection;
    auto *map = new CountingSection;
    window->AddSection(1, overview);
    window->AddSection(2, map);
    window->fWinFace->setGeometry(10, 10, 300, 200);
    window->SendEvent(2);
    EXPECT_TRUE(map->isVisibleTo(window));
    EXPECT_FALSE(overview->isVisibleTo(window));
    EXPECT_EQ(map->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(map->property("Tag").toString(), u"%m%2"_s);
    window->fWinFace->resize(320, 240);
    EXPECT_EQ(map->size(), QSize(320, 240));
    window->SendEvent(7); // no control carries 7
    EXPECT_FALSE(map->isVisibleTo(window));
    EXPECT_FALSE(overview->isVisibleTo(window));
    EXPECT_EQ(state.CurrentSection, 7);
}

TEST_F(MainWindowTest, the_shown_section_fills_the_area_when_the_window_comes_on_screen) {
    // Sizes set while the window is hidden arrive when it is shown, before it counts as visible.
    window->hide();
    window->fWinFace->setGeometry(10, 10, 400, 300); // as the face lays it out
    window->show();
    QWidget *overview = window->SectionControl(1);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->size(), QSize(400, 300));
    EXPECT_NE(window->SectionControl(2)->size(), QSize(400, 300)); // hidden ones wait
}

TEST_F(MainWindowTest, close_is_refused_while_a_request_runs) {
    {
        BusyGuard busy(state);
        QCloseEvent refused;
        QCoreApplication::sendEvent(window, &refused);
        EXPECT_FALSE(refused.isAccepted());
        EXPECT_EQ(prompts.Beeps, 1);
        EXPECT_FALSE(store.Read(u"FORMSTATE"_s).has_value());
    }
    QCloseEvent accepted;
    QCoreApplication::sendEvent(window, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(store.Read(u"FORMSTATE"_s), u"0"_s);
    EXPECT_TRUE(store.Read(u"FORMWIDTH"_s).has_value());
    EXPECT_TRUE(store.Read(u"USEMD5"_s).has_value()); // the settings were saved too
}

TEST_F(MainWindowTest, minimizing_hides_into_the_tray_only_when_there_is_one) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this platform has a tray";
    state.UseTray = true;
    state.HideWhenMinimized = true;
    window->SetTrayVisible(true);
    window->showMinimized();
    EXPECT_FALSE(window->isHidden()); // still on the task bar, the only way back
}

TEST_F(MainWindowTest, one_click_on_the_tray_icon_brings_the_window_back) {
    // The newer tray protocol reports single activations only.
    window->showMinimized();
    window->hide();
    window->cSysTray1->Activate(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    window->hide();
    window->cSysTray1->Activate(QSystemTrayIcon::Context); // one right click does not
    EXPECT_TRUE(window->isHidden());
}

TEST_F(MainWindowTest, the_tray_menu_shows_the_window_and_exits_as_its_own_close_does) {
    const QMenu *menu = window->cSysTray1->Icon()->contextMenu();
    ASSERT_NE(menu, nullptr);
    int ended = 0;
    window->Tray()->EndProgram = [&ended] {
        ++ended;
    };
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"Показать"_s, u"Выход"_s}));

    window->showMinimized();
    window->hide();
    menu->actions()[0]->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    {
        BusyGuard busy(state);
        menu->actions()[1]->trigger();
        EXPECT_TRUE(window->isVisible()) << "refused while a request runs";
        EXPECT_EQ(prompts.Beeps, 1);
        EXPECT_FALSE(store.Read(u"FORMSTATE"_s).has_value());
        EXPECT_EQ(ended, 0);
    }
    window->hide(); // also from the tray, with the window out of sight
    menu->actions()[1]->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(store.Read(u"FORMSTATE"_s), u"0"_s);
    EXPECT_TRUE(store.Read(u"USEMD5"_s).has_value()); // saved as at every close
}

TEST_F(MainWindowTest, the_start_shows_the_section_left_last_and_fetches_nothing_for_it) {
    auto *map = new CountingSection;
    window->AddSection(2, map);
    window->ShowStartSection(2);
    EXPECT_TRUE(map->isVisibleTo(window));
    EXPECT_EQ(state.CurrentSection, 2);
    window->SendEvent(4);
    EXPECT_EQ(state.LastSection, 4);
    window->SendEvent(7); // no section of the menu
    EXPECT_EQ(state.LastSection, 4);
}

#include "frmMainTest.moc"
