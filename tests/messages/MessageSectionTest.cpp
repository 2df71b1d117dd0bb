#include "messages/MessageSection.h"
#include "app/AppState.h"
#include "base/AppInfo.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ReplySubjectTest, adds_re_unless_the_subject_has_it) {
    const std::pair<QString, QString> cases[] = {
        {u"Re: Fleet"_s, u"Re: Fleet"_s},
        {u"re:x"_s, u"re:x"_s},
        {u"RE:"_s, u"RE:"_s},
        {u"Fleet"_s, u"Re: Fleet"_s},
        {u""_s, u"Re: "_s},
        {u"Re Fleet"_s, u"Re: Re Fleet"_s},
        {u"Ответ"_s, u"Re: Ответ"_s},
    };
    for (const auto &[subject, reply] : cases)
        EXPECT_EQ(ReplySubject(subject), reply) << subject.toStdString();
}

class MessageSectionTest : public ::testing::Test {
protected:
    MessageSectionTest() : state(clock, prompts), transport(InstallFakeTransport(state)) {
        for (qint32 n : {10, 11, 12})
            state.MessageStore.Add({n, u"s"_s, u"d"_s, u"t"_s, u"b"_s});
    }
    QList<qint32> numbers() const {
        QList<qint32> out;
        for (const c_MessageIndexs &m : state.MessageStore)
            out << m.tMessageNumber;
        return out;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &transport;
};

TEST_F(MessageSectionTest, delete_asks_and_acts_on_the_answer) {
    struct Case {
        PromptAnswer answer;
        QStringList requests;
        QList<qint32> left;
    };
    const Case cases[] = {
        {PromptAnswer::Yes, {u"dm=11"_s}, {10, 12}},
        {PromptAnswer::No, {}, {10, 12}},
        {PromptAnswer::Cancel, {}, {10, 11, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        state.MessageStore = c_MessageCollection();
        for (qint32 n : {10, 11, 12})
            state.MessageStore.Add({n, u"s"_s, u"d"_s, u"t"_s, u"b"_s});
        transport.Reset();
        prompts.Boxes.clear();
        prompts.Answers = {c.answer};
        EXPECT_EQ(DeleteMessageAt(state, state.Channel, 2), c.answer != PromptAnswer::Cancel);
        EXPECT_EQ(transport.GameParameters(), c.requests);
        EXPECT_EQ(numbers(), c.left);
        ASSERT_EQ(prompts.Boxes.size(), 1u);
        EXPECT_EQ(prompts.Boxes[0].Title, AppTitle);
        EXPECT_EQ(prompts.Boxes[0].Buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(prompts.Boxes[0].Default, PromptDefault::No) << "Enter must not delete";
        EXPECT_EQ(prompts.Boxes[0].Text.split(u"\r\n"_s).size(), 4);
    }
}

TEST_F(MessageSectionTest, delete_removes_the_chosen_message_after_a_fetch_moved_it) {
    // The server's delete lets the window run, and a fetch puts a new message on top.
    transport.Route(u"&dm="_s, [this](const QString &) {
        c_MessageCollection fresh;
        fresh.Add({99, u"n"_s, u"d"_s, u"t"_s, u"b"_s});
        for (const c_MessageIndexs &m : state.MessageStore)
            fresh.Add(m);
        state.MessageStore = fresh;
        return u"er=0&dm=1"_s;
    });
    prompts.Answers = {PromptAnswer::Yes};
    EXPECT_TRUE(DeleteMessageAt(state, state.Channel, 2));
    EXPECT_EQ(numbers(), (QList<qint32>{99, 10, 12}));
}

TEST_F(MessageSectionTest, sending_encodes_the_texts_and_reports_the_outcome) {
    transport.Route(u"&nm="_s, u"er=0&nm=1"_s);
    QString text = u"Привет<:> всем<:>"_s;
    EXPECT_TRUE(SendMessageFromFrame(state.Channel, u"Вася"_s, u"Re: a-b"_s, text));
    EXPECT_EQ(text, u"Привет всем"_s);
    EXPECT_EQ(
        transport.GameParameters(),
        QStringList{u"nm=%C2%E0%F1%FF:Re%3A%20a%2Db<:>%CF%F0%E8%E2%E5%F2%20%E2%F1%E5%EC<:>"_s});
    EXPECT_EQ(prompts.Texts(), QStringList{u"Сообщение отправленно"_s});
    EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Information);

    transport.Reset();
    prompts.Boxes.clear();
    transport.Route(u"&nm="_s, u"er=0&nm=0"_s);
    text = u"x"_s;
    EXPECT_FALSE(SendMessageFromFrame(state.Channel, u"Bob"_s, QString(), text));
    EXPECT_EQ(prompts.Texts(), QStringList{u"Сообщение НЕ отправленно: сервер ответил кодом 0"_s});
    EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Error);

    // A request that fails says what failed.
    transport.Reset();
    prompts.Boxes.clear();
    transport.Failure = u"сервер не принимает соединение"_s;
    text = u"x"_s;
    EXPECT_FALSE(SendMessageFromFrame(state.Channel, u"Bob"_s, QString(), text));
    EXPECT_EQ(prompts.Texts(), QStringList{u"Сообщение НЕ отправленно: запрос не выполнен: "
                                           u"сервер не принимает соединение"_s});
}

TEST_F(MessageSectionTest, a_recipient_cannot_add_parameters_to_the_request) {
    EXPECT_EQ(SendMessagePayload(u"a&dm=5#x"_s, u""_s, u"t"_s), u"a%26dm%3D5%23x:<:>t<:>"_s);
}

TEST_F(MessageSectionTest, sending_without_recipient_or_text_asks_for_them) {
    const std::pair<QString, QString> cases[] = {{u""_s, u"text"_s}, {u"Bob"_s, u""_s}};
    for (const auto &[nick, body] : cases) {
        prompts.Boxes.clear();
        QString text = body;
        EXPECT_FALSE(SendMessageFromFrame(state.Channel, nick, u"s"_s, text));
        EXPECT_EQ(prompts.Texts(), QStringList{u"Не введен ник или сообщение"_s});
        EXPECT_EQ(prompts.Boxes[0].Title, AppTitle);
    }
    EXPECT_TRUE(transport.Calls.empty());
}

} // namespace
