#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "components/HttpTransport.h"
#include "shell/Notices.h"
#include "support/DayMessageForm.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The notices against the emulator's site over the client's real transport.
class NoticesEmulatorTest : public ::testing::Test {
protected:
    NoticesEmulatorTest() : state(clock, prompts) {
        state.WinInetTransport = std::make_unique<HttpTransport>();
        state.MainForm = &form;
    }

    void Start(const QStringList &arguments) {
        ASSERT_TRUE(emulator.Start(arguments + QStringList{u"--stars"_s, u"20"_s}))
            << emulator.Errors().toStdString();
        state.SiteUrl = u"http://"_s + emulator.Address();
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    DayMessageForm form;
    EmulatorProcess emulator;
};

} // namespace

TEST_F(NoticesEmulatorTest, the_day_message_and_the_update_check_come_from_the_site) {
    Start({u"--news-number"_s, u"5"_s, u"--news-version"_s, u"2.0.57"_s, u"--news-text"_s,
           u"Флоты<br>прибывают"_s});
    state.LastDayMessageNumber = 4;
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, false);
    EXPECT_EQ(form.Shown, QStringList{u"Флоты\r\nприбывают"_s});
    EXPECT_EQ(state.LastDayMessageNumber, 5);
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, false);
    EXPECT_EQ(form.Shown.size(), 1);

    CheckForUpdate(state.Channel, state);
    EXPECT_EQ(prompts.Texts(), QStringList{u"Появилась новая версия клиента: 2.0.57"_s});
}

TEST_F(NoticesEmulatorTest, a_site_without_the_notices_is_down) {
    Start({u"--fail"_s, u"newsn=404"_s});
    ShowDayMessage(state.Channel, state, state.LastDayMessageNumber, true);
    EXPECT_EQ(prompts.Texts(), QStringList{u"Сервер новостей недоступен!"_s});
    EXPECT_TRUE(form.Shown.isEmpty());
}
