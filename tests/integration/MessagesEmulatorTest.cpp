#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/Lifecycle.h"
#include "app/Sections.h"
#include "components/HttpTransport.h"
#include "messages/MessageSection.h"
#include "messages/MessageStore.h"
#include "protocol/Session.h"
#include "shell/FormGeometry.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The message section's work over the client's real transport against the demo world.
class MessagesEmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emulator.Start({u"--stars"_s, u"100"_s}))
            << "cannot start " << EmulatorProcess::BinaryPath().toStdString() << ": "
            << emulator.Errors().toStdString();
        state = MakeState();
    }

    std::unique_ptr<AppState> MakeState() {
        auto s = std::make_unique<AppState>(clock, prompts);
        auto transport = std::make_unique<HttpTransport>();
        AppState *raw = s.get();
        transport->SetTimeoutSource([raw] { return raw->RequestTimeout; });
        s->WinInetTransport = std::move(transport);
        s->DataFolder = folder.path() + u'/';
        s->GameDomain = QString();
        s->LoginHost = emulator.Address();
        s->UserName = u"demo"_s;
        s->Password = u"demo"_s;
        return s;
    }

    // Enters the message section as the main window does.
    void EnterMessages() {
        ClientActions ops(*state);
        EnterSection(*state, ops, 4);
    }

    qint32 PositionOf(qint32 number) const {
        for (qint32 i = 1; i <= state->MessageStore.Count(); ++i) {
            if (state->MessageStore.Item(i).tMessageNumber == number)
                return i;
        }
        return 0;
    }

    EmulatorProcess emulator;
    QTemporaryDir folder;
    FakeClock clock;
    ScriptedPrompts prompts;
    std::unique_ptr<AppState> state;
};

TEST_F(MessagesEmulatorTest, a_message_sent_to_the_player_arrives_on_the_next_fetch) {
    EnterMessages();
    const qint32 before = state->MessageStore.Count();
    ASSERT_GT(before, 0) << "the demo player has unread mail";
    EXPECT_EQ(prompts.Beeps, 1);

    QString text = u"Строка<:> один\nи два"_s;
    ASSERT_TRUE(SendMessageFromFrame(state->Channel, u"demo"_s, u"Отчёт: флот & база"_s, text));
    EXPECT_EQ(prompts.Texts().last(), u"Сообщение отправленно"_s);

    EnterMessages();
    ASSERT_EQ(state->MessageStore.Count(), before + 1);
    const c_MessageIndexs &top = state->MessageStore.Item(1);
    EXPECT_EQ(top.tMessageSender, u"demo"_s);
    EXPECT_EQ(top.tMessageSub, u"Отчёт: флот + база"_s);
    // The emulator marks the line break up as the game does; the store has it as text.
    EXPECT_EQ(top.tMassegaBody, u"Строка одини два"_s);
}

TEST_F(MessagesEmulatorTest, a_reply_goes_to_the_sender_of_a_message) {
    RequestNewMessages(*state, state->Channel, state->NewMessageCount, 199, true);
    qint32 index = 0;
    for (qint32 i = 1; i <= state->MessageStore.Count() && index == 0; ++i) {
        if (state->MessageStore.Item(i).tMessageSender != u"Система"_s &&
            state->MessageStore.Item(i).tMessageSender != u"Администрация"_s)
            index = i;
    }
    ASSERT_GT(index, 0);
    const c_MessageIndexs m = state->MessageStore.Item(index);
    QString text = u"Согласен"_s;
    EXPECT_TRUE(
        SendMessageFromFrame(state->Channel, m.tMessageSender, ReplySubject(m.tMessageSub), text))
        << m.tMessageSender.toStdString();
    QString unknown = u"x"_s;
    EXPECT_FALSE(SendMessageFromFrame(state->Channel, u"НетТакого"_s, u"s"_s, unknown));
    EXPECT_EQ(prompts.Texts().last(), u"Сообщение НЕ отправленно"_s);
}

TEST_F(MessagesEmulatorTest, delete_with_yes_removes_the_message_on_the_server_too) {
    RequestNewMessages(*state, state->Channel, state->NewMessageCount, 199, true);
    ASSERT_GE(state->MessageStore.Count(), 3);
    const qint32 gone = state->MessageStore.Item(2).tMessageNumber;
    const qint32 kept = state->MessageStore.Item(3).tMessageNumber;

    prompts.Answers = {PromptAnswer::Yes};
    ASSERT_TRUE(DeleteMessageAt(*state, state->Channel, 2));
    EXPECT_EQ(PositionOf(gone), 0);

    prompts.Answers = {PromptAnswer::No};
    ASSERT_TRUE(DeleteMessageAt(*state, state->Channel, PositionOf(kept)));

    // Fetching both again: only the one deleted here alone comes back.
    FetchMessages(*state, state->Channel, QString::number(gone) + u',' + QString::number(kept));
    EXPECT_EQ(PositionOf(gone), 0);
    EXPECT_EQ(PositionOf(kept), 1);
}

TEST_F(MessagesEmulatorTest, the_archive_written_at_close_is_read_at_the_next_start) {
    RequestNewMessages(*state, state->Channel, state->NewMessageCount, 199, true);
    ASSERT_GT(state->MessageStore.Count(), 10);
    const c_MessageCollection shown = state->MessageStore;

    ClientLifecycle lifecycle;
    ASSERT_TRUE(QueryUnload(*state, lifecycle, FormGeometry{}));

    std::unique_ptr<AppState> next = MakeState();
    Main(*next, lifecycle);
    EXPECT_EQ(next->MessageStore, shown);
}

} // namespace
