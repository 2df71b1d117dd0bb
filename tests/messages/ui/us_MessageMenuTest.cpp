#include "messages/ui/us_MessageMenu.h"

#include "app/AppState.h"
#include "components/QImageSurface.h"
#include "messages/ui/us_MessageTable.h"
#include "messages/ui/us_SendMessageFrame.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void Release(QWidget *target, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The section at 600 × 400 on the real drawing surface, with two messages; each message of a
// short body is 52 pixels high, its button strip at 32..52.
class MessageMenuTest : public ::testing::Test {
protected:
    MessageMenuTest() : transport(InstallFakeTransport(State)) {
        State.DrawingSurface = std::make_unique<QImageSurface>();
        State.MessageStore.Add({5, u"Ann"_s, u"d"_s, u"Fleet"_s, u"first"_s});
        State.MessageStore.Add({4, u"Bob"_s, u"d"_s, u"Re: Base"_s, u"second"_s});
        Menu = std::make_unique<us_MessageMenu>(State, State.Channel, State.DrawingSurface.get());
        Menu->resize(600, 400);
        Menu->show();
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    FakeTransport &transport;
    std::unique_ptr<us_MessageMenu> Menu;
};

TEST_F(MessageMenuTest, starts_on_the_list_and_the_links_switch_views) {
    EXPECT_TRUE(Menu->List->isVisible());
    EXPECT_FALSE(Menu->SendFrame->isVisible());
    EXPECT_TRUE(Menu->lSendMessage->isEnabled());
    EXPECT_FALSE(Menu->lblMessages->isEnabled());
    EXPECT_EQ(Menu->List->geometry(), QRect(0, 20, 600, 380));
    EXPECT_EQ(Menu->SendFrame->geometry(), QRect(0, 20, 600, 380));

    Release(Menu->lSendMessage, QPointF(5, 5));
    EXPECT_TRUE(Menu->SendFrame->isVisible());
    EXPECT_FALSE(Menu->lSendMessage->isEnabled());
    EXPECT_TRUE(Menu->lblMessages->isEnabled());

    Release(Menu->lblMessages, QPointF(5, 5));
    EXPECT_FALSE(Menu->SendFrame->isVisible());
    EXPECT_TRUE(Menu->lSendMessage->isEnabled());
}

TEST_F(MessageMenuTest, reply_fills_recipient_and_subject_and_keeps_the_text) {
    Menu->SendFrame->txtMessage->setPlainText(u"draft"_s);
    Release(Menu->List, QPointF(100, 40)); // "Ответить" of the first message
    EXPECT_TRUE(Menu->SendFrame->isVisible());
    EXPECT_EQ(Menu->SendFrame->sNickname(), u"Ann"_s);
    EXPECT_EQ(Menu->SendFrame->sSubText(), u"Re: Fleet"_s);
    EXPECT_EQ(Menu->SendFrame->txtMessage->toPlainText(), u"draft"_s);

    Menu->ShowMessages();
    Release(Menu->List, QPointF(100, 92)); // the second message's
    EXPECT_EQ(Menu->SendFrame->sNickname(), u"Bob"_s);
    EXPECT_EQ(Menu->SendFrame->sSubText(), u"Re: Base"_s);
}

TEST_F(MessageMenuTest, delete_with_no_removes_the_message_here_only) {
    Prompts.Answers = {PromptAnswer::No};
    Release(Menu->List, QPointF(20, 40));
    ASSERT_EQ(State.MessageStore.Count(), 1);
    EXPECT_EQ(State.MessageStore.Item(1).tMessageNumber, 4);
    EXPECT_TRUE(transport.Calls.empty());
    EXPECT_EQ(Menu->List->VScroll->maximum(), 1);
}

TEST_F(MessageMenuTest, a_sent_message_returns_to_the_list) {
    transport.Route(u"&nm="_s, u"er=0&nm=1"_s);
    Menu->ShowSendFrame();
    Menu->SendFrame->setSNickname(u"Bob"_s);
    Menu->SendFrame->txtMessage->setPlainText(u"a<:>b\nc"_s);
    Menu->SendFrame->cmbSend->click();
    EXPECT_EQ(transport.GameParameters(), QStringList{u"nm=Bob:<:>ab%0D%0Ac<:>"_s});
    EXPECT_EQ(Menu->SendFrame->txtMessage->toPlainText(), u"ab\nc"_s);
    EXPECT_FALSE(Menu->SendFrame->isVisible());
    EXPECT_FALSE(Menu->lblMessages->isEnabled());
}

TEST_F(MessageMenuTest, the_send_frame_follows_the_width) {
    Menu->ShowSendFrame();
    const us_SendMessageFrame *f = Menu->SendFrame;
    EXPECT_EQ(f->txtMessage->geometry(), QRect(30, 56, 540, 169));
    EXPECT_EQ(f->txtNick->geometry(), QRect(30, 28, 125, 21));
    EXPECT_EQ(f->txtSub->geometry(), QRect(163, 28, 407, 21));
    EXPECT_EQ(f->lblNick->x(), 30);
    EXPECT_EQ(f->lSub->x(), 163);
    EXPECT_EQ(f->cmbSend->geometry(), QRect(481, 232, 90, 25));
}

TEST_F(MessageMenuTest, the_wheel_scrolls_the_list_one_message_a_notch) {
    QWheelEvent towards(QPointF(50, 50), Menu->List->mapToGlobal(QPointF(50, 50)), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Menu->List, &towards);
    EXPECT_EQ(Menu->List->VScroll->value(), 2);
    QApplication::sendEvent(Menu->List, &towards);
    EXPECT_EQ(Menu->List->VScroll->value(), 2);
}

} // namespace
