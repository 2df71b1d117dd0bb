#include "alerts/ui/AlertNotifier.h"

#include "AlertClient.h"
#include "PrivateSessionBus.h"

#include "shell/ui/cSysTray.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class AlertNotifierTest : public ::testing::Test {
protected:
    SessionBusScope noBus{QString()}; // the alerts have only the window to go to
    AlertClient client;
    AppState &state = client.state;
    frmMain *window = client.window;
};

} // namespace

TEST_F(AlertNotifierTest, the_timer_drives_the_tip_and_a_click_opens_the_fleets) {
    ASSERT_NE(window, nullptr);
    auto *notifier = window->findChild<AlertNotifier *>();
    ASSERT_NE(notifier, nullptr);
    client.AddFlyingFleet(u"Alpha"_s, 12 * 60 + 8);
    client.Tick(3);
    EXPECT_EQ(window->cSysTray1->TrayTip(), u"Флот «Alpha» прибудет через 0:12:05"_s);

    client.Tick(12 * 60 + 5);
    EXPECT_EQ(notifier->LastAlert().Title, u"Флот прибыл"_s);
    EXPECT_EQ(notifier->LastAlert().Text, u"«Alpha», цель: Вега"_s);
    // No notification area offscreen: the status line tells it.
    EXPECT_EQ(client.Notices(), QStringList{u"Флот прибыл: «Alpha», цель: Вега"_s});
    EXPECT_EQ(window->cSysTray1->TrayTip(), window->windowTitle()); // nothing more to come

    window->SendEvent(1);
    Q_EMIT window->cSysTray1->MessageClicked();
    EXPECT_EQ(state.CurrentSection, 3);
    EXPECT_TRUE(window->isVisible());
}
