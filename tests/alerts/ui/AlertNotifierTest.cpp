#include "alerts/ui/AlertNotifier.h"

#include "app/AppState.h"
#include "app/SettingsStore.h"
#include "app/ui/DesktopLifecycle.h"
#include "shell/ui/cSysTray.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class AlertNotifierTest : public ::testing::Test {
protected:
    AlertNotifierTest() : state(clock, prompts) {
        qputenv("GALVOR_NO_KEYRING", "1");
        // No desktop bus: the alerts have only the window to go to.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        state.Store = &store;
        state.Factory.Register(ProgId::Face, [] { return std::make_unique<StatusOnlyFace>(); });
        Main(state, lifecycle);
        window = lifecycle.MainWindow();
    }
    // One tick of the main window's timer, a second later.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0f);
            QMetaObject::invokeMethod(&window->sTimer, "timeout", Qt::DirectConnection);
        }
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    MemorySettingsStore store;
    AppState state;
    DesktopLifecycle lifecycle;
    frmMain *window = nullptr;
};

} // namespace

TEST_F(AlertNotifierTest, the_timer_drives_the_tip_and_a_click_opens_the_fleets) {
    ASSERT_NE(window, nullptr);
    auto *notifier = window->findChild<AlertNotifier *>();
    ASSERT_NE(notifier, nullptr);
    FleetRecord alpha;
    alpha.Number = 7;
    alpha.Name = u"Alpha"_s;
    alpha.State = 1;
    alpha.TargetX = 100;
    alpha.TargetName = u"Вега"_s;
    alpha.RemainingTime = 12 * 60 + 8;
    state.OwnFleetList.Append(alpha);
    state.FleetLoadTime = clock.Now();
    Tick(3);
    EXPECT_EQ(window->cSysTray1->TrayTip(), u"Флот «Alpha» прибудет через 0:12:05"_s);

    Tick(12 * 60 + 5);
    EXPECT_EQ(notifier->LastAlert().Title, u"Флот прибыл"_s);
    EXPECT_EQ(notifier->LastAlert().Text, u"«Alpha», цель: Вега"_s);
    // No notification area offscreen: the status line tells it.
    EXPECT_EQ(static_cast<StatusOnlyFace *>(state.WindowFace.get())->Notices,
              QStringList{u"Флот прибыл: «Alpha», цель: Вега"_s});
    EXPECT_EQ(window->cSysTray1->TrayTip(), window->windowTitle()); // nothing more to come

    window->SendEvent(1);
    Q_EMIT window->cSysTray1->MessageClicked();
    EXPECT_EQ(state.CurrentSection, 3);
    EXPECT_TRUE(window->isVisible());
}
