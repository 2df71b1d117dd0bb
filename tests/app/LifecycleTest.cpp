#include "app/Lifecycle.h"
#include "shell/FormGeometry.h"
#include "app/AppState.h"
#include "base/MainFormApi.h"
#include "base/SettingsStore.h"
#include "base/ShellHelpers.h"
#include "app/c_BackClass.h"
#include "components/PluginHost.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records every step and every plug-in host call in one list, so the order is visible.
class RecordingLifecycle : public ClientLifecycle {
public:
    explicit RecordingLifecycle(QStringList &log) : m_log(log) {}
    void RegisterComponents(AppState &) override { m_log << u"RegisterComponents"_s; }
    void LoadSettings(AppState &s) override {
        m_log << u"LoadSettings"_s;
        s.UseTray = TrayAfterLoad;
        s.AutoConnect = AutoConnectAfterLoad;
    }
    void CreateComponents(AppState &s) override {
        m_log << u"CreateComponents"_s;
        ::CreateComponents(s, *this);
    }
    void LoadCatalogues(AppState &) override { m_log << u"LoadCatalogues"_s; }
    void LoadMapList(AppState &) override { m_log << u"LoadMapList"_s; }
    void LoadStarInfoList(AppState &) override { m_log << u"LoadStarInfoList"_s; }
    void LoadMessageList(AppState &) override { m_log << u"LoadMessageList"_s; }
    void ShowMainWindow(AppState &) override { m_log << u"ShowMainWindow"_s; }
    void SetTrayIcon(AppState &, bool inTray) override {
        m_log << (inTray ? u"Tray on"_s : u"Tray off"_s);
    }
    void ProcessPendingEvents() override { m_log << u"ProcessPendingEvents"_s; }
    void SaveSettings(AppState &) override { m_log << u"SaveSettings"_s; }
    void SaveCatalogues(AppState &) override { m_log << u"SaveCatalogues"_s; }
    void SaveMapList(AppState &) override { m_log << u"SaveMapList"_s; }
    void SaveStarInfoList(AppState &) override { m_log << u"SaveStarInfoList"_s; }
    void SaveMessageList(AppState &) override { m_log << u"SaveMessageList"_s; }
    void BeginCloseSaving(AppState &) override { m_log << u"BeginCloseSaving"_s; }
    void EndCloseSaving(AppState &) override { m_log << u"EndCloseSaving"_s; }
    MainFormApi *CreateMainForm(AppState &) override;

    bool TrayAfterLoad = true;
    bool AutoConnectAfterLoad = false;
    MainFormApi *Form = nullptr;

private:
    QStringList &m_log;
};

MainFormApi *RecordingLifecycle::CreateMainForm(AppState &) {
    m_log << u"CreateMainForm"_s;
    return Form;
}

class FakeForm : public MainFormApi {
public:
    explicit FakeForm(QStringList &log) : m_log(log) {}
    void SendEvent(int section) override { m_log << u"SendEvent %1"_s.arg(section); }
    void SetTimerEnabled(bool enabled) override { Timer = enabled; }
    bool TimerEnabled() const override { return Timer; }
    QObject *FormObject() override { return nullptr; }
    bool Timer = true;

private:
    QStringList &m_log;
};

class RecordingHost : public NullPluginHost {
public:
    explicit RecordingHost(QStringList &log) : m_log(log) {}
    void SetFaceComponent(WindowFaceComponent *) override { m_log << u"host SetFaceComponent"_s; }
    void SetSurfaceComponent(DrawingSurfaceComponent *) override {
        m_log << u"host SetSurfaceComponent"_s;
    }
    void SetCallbackObject(std::unique_ptr<BackCallbacks> back) override {
        m_log << u"host SetCallbackObject"_s;
        NullPluginHost::SetCallbackObject(std::move(back));
    }
    void ClientStarted() override { m_log << u"host ClientStarted"_s; }
    void ClientClosing() override { m_log << u"host ClientClosing"_s; }

private:
    QStringList &m_log;
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : state(clock, prompts), lifecycle(log), form(log) {
        state.Store = &store;
        lifecycle.Form = &form;
        state.Factory.Register(ProgId::PluginHost,
                               [this] { return std::make_unique<RecordingHost>(log); });
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    MemorySettingsStore store;
    AppState state;
    QStringList log;
    RecordingLifecycle lifecycle;
    FakeForm form;
};

} // namespace

TEST_F(LifecycleTest, main_runs_its_steps_in_order_and_tells_the_host_last) {
    Main(state, lifecycle);
    const QStringList expected = {u"RegisterComponents"_s,
                                  u"LoadSettings"_s,
                                  u"CreateComponents"_s,
                                  u"CreateMainForm"_s,
                                  u"host SetFaceComponent"_s,
                                  u"host SetSurfaceComponent"_s,
                                  u"host SetCallbackObject"_s,
                                  u"LoadCatalogues"_s,
                                  u"LoadMapList"_s,
                                  u"LoadStarInfoList"_s,
                                  u"LoadMessageList"_s,
                                  u"ShowMainWindow"_s,
                                  u"Tray on"_s,
                                  u"host ClientStarted"_s};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, auto_connect_processes_events_then_enters_the_overview) {
    lifecycle.AutoConnectAfterLoad = true;
    lifecycle.TrayAfterLoad = false;
    Main(state, lifecycle);
    const QStringList tail = log.mid(log.indexOf(u"ShowMainWindow"_s));
    EXPECT_EQ(tail, (QStringList{u"ShowMainWindow"_s, u"Tray off"_s, u"ProcessPendingEvents"_s,
                                 u"SendEvent 1"_s, u"host ClientStarted"_s}));
}

TEST_F(LifecycleTest, absent_components_stay_absent_and_start_up_goes_on) {
    // Nothing but the plug-in host can be created here.
    EXPECT_EQ(RegisterComponents(state).size(), 5);
    Main(state, lifecycle);
    EXPECT_EQ(state.DrawingSurface, nullptr);
    EXPECT_EQ(state.WindowFace, nullptr);
    EXPECT_EQ(state.WinHttpTransport, nullptr);
    EXPECT_NE(state.PluginHost, nullptr);
    EXPECT_TRUE(log.contains(u"host ClientStarted"_s));
}

TEST_F(LifecycleTest, close_saves_in_order_and_stores_geometry_when_normal) {
    Main(state, lifecycle);
    log.clear();
    FormGeometry g{FormState::Normal, QRect(1200, 900, 9000, 7000)};
    ASSERT_TRUE(QueryUnload(state, lifecycle, g));
    // Nothing may hold up the close between its first save and its last step.
    EXPECT_EQ(log, (QStringList{u"BeginCloseSaving"_s, u"SaveSettings"_s, u"SaveCatalogues"_s,
                                u"SaveMapList"_s, u"SaveStarInfoList"_s, u"SaveMessageList"_s,
                                u"host ClientClosing"_s, u"EndCloseSaving"_s}));
    EXPECT_EQ(store.Read(u"FORMWIDTH"_s), u"9000"_s);
    EXPECT_EQ(store.Read(u"FORMHEIGHT"_s), u"7000"_s);
    EXPECT_EQ(store.Read(u"FORMTOP"_s), u"900"_s);
    EXPECT_EQ(store.Read(u"FORMLEFT"_s), u"1200"_s);
    EXPECT_EQ(store.Read(u"FORMSTATE"_s), u"0"_s);
}

TEST_F(LifecycleTest, no_save_map_leaves_the_map_files_alone) {
    state.NoSaveMap = true;
    ASSERT_TRUE(QueryUnload(state, lifecycle, {}));
    EXPECT_FALSE(log.contains(u"SaveMapList"_s));
    EXPECT_FALSE(log.contains(u"SaveStarInfoList"_s));
    EXPECT_TRUE(log.contains(u"SaveSettings"_s));
    EXPECT_TRUE(log.contains(u"SaveCatalogues"_s));
    EXPECT_TRUE(log.contains(u"SaveMessageList"_s));
}

TEST_F(LifecycleTest, close_while_busy_is_refused_with_a_beep_and_saves_nothing) {
    BusyGuard outer(state);
    { BusyGuard nested(state); }
    // The nested request ended, the outer one still runs.
    EXPECT_FALSE(QueryUnload(state, lifecycle, {}));
    EXPECT_EQ(prompts.Beeps, 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(store.Read(u"FORMSTATE"_s).has_value());
}

TEST_F(LifecycleTest, closing_maximized_or_minimized_keeps_the_stored_size) {
    ASSERT_TRUE(QueryUnload(state, lifecycle, {FormState::Normal, QRect(10, 20, 8100, 6100)}));
    for (FormState s : {FormState::Maximized, FormState::Minimized}) {
        ASSERT_TRUE(QueryUnload(state, lifecycle, {s, QRect(0, 0, 30000, 20000)}));
        EXPECT_EQ(store.Read(u"FORMWIDTH"_s), u"8100"_s);
        EXPECT_EQ(store.Read(u"FORMLEFT"_s), u"10"_s);
        EXPECT_EQ(store.Read(u"FORMSTATE"_s), QString::number(int(s)));
    }
    const FormGeometry g = StoredGeometry(state.Store);
    EXPECT_EQ(g.State, FormState::Minimized);
    EXPECT_EQ(g.Twips, QRect(10, 20, 8100, 6100));
}

TEST_F(LifecycleTest, stored_geometry_defaults_and_ignores_malformed_values) {
    FormGeometry g = StoredGeometry(state.Store);
    EXPECT_EQ(g.Twips, QRect(1000, 1000, 8000, 6000));
    EXPECT_EQ(g.State, FormState::Normal);
    store.Write(u"FORMWIDTH"_s, u"wide"_s);
    store.Write(u"FORMHEIGHT"_s, u"7200"_s);
    store.Write(u"FORMSTATE"_s, u"9"_s);
    g = StoredGeometry(state.Store);
    EXPECT_EQ(g.Twips, QRect(1000, 1000, 8000, 7200));
    EXPECT_EQ(g.State, FormState::Normal);
}

TEST(Twips, convert_at_the_screen_resolution) {
    EXPECT_EQ(TwipsToPixels(8000, 96), 533);
    EXPECT_EQ(PixelsToTwips(533, 96), 7995);
    EXPECT_EQ(PixelsToTwips(100, 192), 750);
}

namespace {

class FakeBar : public ProgressBar {
public:
    float InnerWidth() const override { return 200; }
    float InnerHeight() const override { return 12; }
    void FillBox(float width, float height) override { Fills.push_back({width, height}); }
    void RefreshWindow() override { ++Refreshes; }
    std::vector<std::pair<float, float>> Fills;
    int Refreshes = 0;
};

} // namespace

TEST(DrawProgress, draws_at_most_once_in_three_tenths_of_a_second) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    FakeBar bar;
    DrawProgress(state.clock, state.LastProgressTime, 10, &bar);
    clock.Advance(0.2f);
    DrawProgress(state.clock, state.LastProgressTime, 20, &bar); // too soon
    clock.Advance(0.2f);
    DrawProgress(state.clock, state.LastProgressTime, 100, &bar);
    ASSERT_EQ(bar.Fills.size(), 2u);
    EXPECT_FLOAT_EQ(bar.Fills[0].first, 20.0f);
    EXPECT_FLOAT_EQ(bar.Fills[1].first, 200.0f); // 100 fills the whole bar
    EXPECT_FLOAT_EQ(bar.Fills[1].second, 12.0f);
    EXPECT_EQ(bar.Refreshes, 2);
    EXPECT_FLOAT_EQ(state.LastProgressTime, clock.Seconds);
}

TEST(DrawProgress, draws_again_after_the_clock_passed_midnight) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    FakeBar bar;
    clock.Seconds = 86399.9f;
    DrawProgress(state.clock, state.LastProgressTime, 50, &bar);
    clock.Seconds = 0.1f;
    DrawProgress(state.clock, state.LastProgressTime, 60, &bar);
    EXPECT_EQ(bar.Fills.size(), 2u);
    DrawProgress(state.clock, state.LastProgressTime, 70, nullptr); // no bar: nothing to draw, no crash
}

TEST(BackClass, reads_the_state_and_fetches_links_unchanged) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    FakeTransport &server = InstallFakeTransport(state);
    server.Route(u"news"_s, u"line 1\r\nline 2"_s);
    c_BackClass back(state);
    state.PicturesPath = u"/pictures/"_s;
    EXPECT_EQ(back.tPicturesPath(), u"/pictures/"_s);
    EXPECT_EQ(back.sGetLoginNick(), QString());
    state.PlayerNick = u"Пилот"_s;
    EXPECT_EQ(back.sGetLoginNick(), u"Пилот"_s);
    // Not a game request: no session key is added and the line breaks stay.
    EXPECT_EQ(back.sGetLinkText(u"http://site.example/news.txt"_s), u"line 1\r\nline 2"_s);
    EXPECT_EQ(server.Urls(), QStringList{u"http://site.example/news.txt"_s});
}
