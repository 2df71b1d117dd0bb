#include "support/FakeFace.h"
#include "support/FakeTransport.h"

#include "app/AppState.h"
#include "base/AppInfo.h"
#include "components/Md5.h"
#include "protocol/Session.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ErrorTitle = AppTitle;
const QString Relogin = u"Повторить логин?"_s;
const QString ReloginTitle = u"Ошибка - Повторный логин"_s;

// A scripted game server behind the fake transport: login answers and game answers in turn.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() : state(clock, prompts) {
        auto t = std::make_unique<FakeTransport>();
        transport = t.get();
        state.WinInetTransport = std::move(t);
        state.LoginHost = u"login.test"_s;
        state.GameDomain = u"game.test"_s;
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
        state.Factory.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
        transport->Answer = [this](const QString &url) -> QString {
            if (url.contains(u"?Log="_s)) {
                ++logins;
                return loginAnswers.empty() ? u"er=0&hs=K"_s + QString::number(logins) +
                                                  u"&dm=s1&is=irc.test&ic=#galvor"_s
                                            : Pop(loginAnswers);
            }
            return gameAnswers.empty() ? u"er=0"_s : Pop(gameAnswers);
        };
    }

    static QString Pop(std::deque<QString> &q) {
        QString s = q.front();
        q.pop_front();
        return s;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport *transport = nullptr;
    std::deque<QString> loginAnswers;
    std::deque<QString> gameAnswers;
    int logins = 0;
};

TEST_F(SessionTest, check_answer_shows_the_message_of_each_code) {
    const std::pair<QString, QString> cases[] = {
        {u"er=1"_s, u"Имя пользователя или пароль не верны!"_s},
        {u"er=2"_s, u"Идет обработка данных пользователя, повторить вход через 60 мин"_s},
        {u"er= 3&x=1"_s, u"Не активность более 60 мин"_s},
        {u"x=1&ER=4"_s, u"Изменился IP адрес"_s},
        {u"er=5"_s, u"Повторный ввод имени и пароля в новом окне"_s},
    };
    for (const auto &[answer, message] : cases) {
        prompts.Boxes.clear();
        EXPECT_FALSE(CheckAnswer(state, answer)) << answer.toStdString();
        ASSERT_EQ(prompts.Boxes.size(), 1u) << answer.toStdString();
        EXPECT_EQ(prompts.Boxes[0].Text, message);
        EXPECT_EQ(prompts.Boxes[0].Title, ErrorTitle);
        // A refused login offers the way to the settings beside OK.
        EXPECT_EQ(prompts.Boxes[0].Buttons,
                  answer == u"er=1"_s ? PromptButtons::OkSettings : PromptButtons::Ok);
        EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Error);
    }
}

TEST_F(SessionTest, check_answer_good_and_silent_codes) {
    for (const QString &good : {u"er=0&hs=1"_s, u"hs=1"_s, QString(), u"er=abc"_s, u"er=0.0"_s})
        EXPECT_TRUE(CheckAnswer(state, good)) << good.toStdString();
    for (const QString &bad : {u"er=7"_s, u"er=2.5"_s, u"er=-1"_s, u"er=6"_s})
        EXPECT_FALSE(CheckAnswer(state, bad)) << bad.toStdString();
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(SessionTest, urls_for_login_and_session_hosts) {
    EXPECT_EQ(LoginUrl(state, u"demo"_s, u"pw"_s, false),
              u"http://login.test/cgi-bin/gv_klnt.cgi?Log=demo&Pas=pw"_s);
    EXPECT_EQ(LoginUrl(state, u"Вася Пупкин"_s, u"a&b#c"_s, false),
              u"http://login.test/cgi-bin/gv_klnt.cgi?Log=%C2%E0%F1%FF%20%CF%F3%EF%EA%E8%ED"
              u"&Pas=a%26b%23c"_s);
    state.SessionKey = u"KEY"_s;
    state.ServerPrefix = u"s7"_s;
    EXPECT_EQ(GameRequestUrl(state.Channel, u"o1=1&o2=1"_s),
              u"http://s7.game.test/cgi-bin/gv_klnt.cgi?a=KEY&o1=1&o2=1"_s);
    state.GameDomain.clear();
    state.ServerPrefix = u"127.0.0.1:8123"_s;
    EXPECT_EQ(SessionHost(state.Channel), u"127.0.0.1:8123"_s);
}

TEST_F(SessionTest, first_request_logs_in_then_sends_with_the_new_key) {
    gameAnswers = {u"er=0&pn=Ник\r\nвторая строка\r\nтретья"_s};
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1&o2=1"_s), u"er=0&pn=Ник. вторая строка. третья"_s);
    EXPECT_EQ(transport->Urls(),
              (QStringList{u"http://login.test/cgi-bin/gv_klnt.cgi?Log=demo&Pas=demo"_s,
                           u"http://s1.game.test/cgi-bin/gv_klnt.cgi?a=K1&o1=1&o2=1"_s}));
    EXPECT_EQ(state.SessionKey, u"K1"_s);
    EXPECT_EQ(state.ServerPrefix, u"s1"_s);
    EXPECT_EQ(state.ChatServer, u"irc.test"_s);
    EXPECT_EQ(state.ChatChannel, u"#galvor"_s);

    GameRequest(state.Channel, u"o3=1"_s); // the session is kept
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(transport->Urls().last(), u"http://s1.game.test/cgi-bin/gv_klnt.cgi?a=K1&o3=1"_s);
}

TEST_F(SessionTest, md5_login_sends_the_digest_never_the_password) {
    state.UseMd5Login = true;
    state.Password = u"пароль"_s;
    ASSERT_TRUE(Login(state.Channel, state.UserName, state.Password));
    ASSERT_EQ(transport->Calls.size(), 1u);
    EXPECT_EQ(transport->Calls[0].Url, u"http://login.test/cgi-bin/gv_klnt.cgi?Log=demo"
                                       u"&PsM=749789e4982b0c563f6729aac100a614"_s);
}

TEST_F(SessionTest, md5_login_without_the_component_sends_nothing) {
    state.UseMd5Login = true;
    state.Factory.Unregister(ProgId::Md5);
    state.SessionKey = u"old"_s;
    state.ChatServer = u"irc.kept"_s;
    EXPECT_FALSE(Login(state.Channel, u"demo"_s, u"demo"_s));
    EXPECT_TRUE(transport->Calls.empty());
    EXPECT_TRUE(state.SessionKey.isEmpty());
    EXPECT_EQ(state.ChatServer, u"irc.kept"_s);
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1"_s), QString());
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(SessionTest, wrong_password_shows_its_message_and_asks_nothing) {
    loginAnswers = {u"er=1"_s};
    state.ChatServer = u"irc.kept"_s;
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1"_s), QString());
    EXPECT_EQ(prompts.Texts(), QStringList{u"Имя пользователя или пароль не верны!"_s});
    EXPECT_EQ(transport->Calls.size(), 1u);
    EXPECT_TRUE(state.SessionKey.isEmpty());
    EXPECT_EQ(state.ChatServer, u"irc.kept"_s); // kept on a failed login
}

TEST_F(SessionTest, no_answer_to_the_login_fails_silently) {
    loginAnswers = {QString()};
    EXPECT_FALSE(Login(state.Channel, u"demo"_s, u"demo"_s));
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(SessionTest, a_login_answer_must_name_a_key_and_a_plain_host_prefix) {
    // Key and host go into every later request as they stand: past their bounds they are
    // refused, never cut.
    const QStringList refused = {u"er=0&dm=s1"_s,
                                 u"er=0&hs=K&dm="_s,
                                 u"er=0&hs=K&dm=evil.test/steal?"_s,
                                 u"er=0&hs=K&dm=a@b"_s,
                                 u"er=0&hs="_s + QString(257, u'K') + u"&dm=s1"_s,
                                 u"er=0&hs=K&dm="_s + QString(254, u's')};
    for (const QString &answer : refused) {
        loginAnswers = {answer};
        EXPECT_FALSE(Login(state.Channel, u"demo"_s, u"demo"_s)) << answer.left(40).toStdString();
        EXPECT_TRUE(state.SessionKey.isEmpty());
    }
    loginAnswers = {u"er=0&hs="_s + QString(256, u'K') + u"&dm="_s + QString(253, u's') +
                    u"&is="_s + QString(254, u'i') + u"&ic=#"_s + QString(200, u'c')};
    EXPECT_TRUE(Login(state.Channel, u"demo"_s, u"demo"_s));
    EXPECT_EQ(state.SessionKey.size(), 256);
    EXPECT_EQ(state.ServerPrefix.size(), 253);
    EXPECT_TRUE(state.ChatServer.isEmpty()) << "a chat server past its bound names none";
    EXPECT_TRUE(state.ChatChannel.isEmpty());
}

TEST_F(SessionTest, ended_session_yes_logs_in_again_and_repeats_the_request) {
    gameAnswers = {u"er=3"_s, u"er=0&v=2"_s};
    prompts.Answers = {PromptAnswer::Yes};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), u"er=0&v=2"_s);
    EXPECT_EQ(prompts.Texts(), (QStringList{u"Не активность более 60 мин"_s, Relogin}));
    EXPECT_EQ(prompts.Boxes[1].Title, ReloginTitle);
    EXPECT_EQ(prompts.Boxes[1].Buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.Boxes[1].Icon, PromptIcon::Question);
    EXPECT_EQ(transport->Urls(),
              (QStringList{u"http://login.test/cgi-bin/gv_klnt.cgi?Log=demo&Pas=demo"_s,
                           u"http://s1.game.test/cgi-bin/gv_klnt.cgi?a=K1&o4=1"_s,
                           u"http://login.test/cgi-bin/gv_klnt.cgi?Log=demo&Pas=demo"_s,
                           u"http://s1.game.test/cgi-bin/gv_klnt.cgi?a=K2&o4=1"_s}));
    EXPECT_EQ(state.SessionKey, u"K2"_s);
}

TEST_F(SessionTest, ended_session_no_returns_empty_and_stays_logged_out) {
    state.SessionKey = u"K0"_s;
    state.ServerPrefix = u"s1"_s;
    gameAnswers = {u"er=3"_s};
    prompts.Answers = {PromptAnswer::No};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(prompts.Texts(), (QStringList{u"Не активность более 60 мин"_s, Relogin}));
    EXPECT_TRUE(state.SessionKey.isEmpty());
    EXPECT_TRUE(state.ServerPrefix.isEmpty());
    EXPECT_EQ(logins, 0);
}

TEST_F(SessionTest, unknown_error_code_asks_without_a_message) {
    state.SessionKey = u"K0"_s;
    state.ServerPrefix = u"s1"_s;
    gameAnswers = {u"er=7"_s};
    prompts.Answers = {PromptAnswer::No};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(prompts.Texts(), QStringList{Relogin});
    EXPECT_TRUE(state.SessionKey.isEmpty());
}

// The loaders learn from the count that their request brought nothing, so they keep their data
// and retry after a wait; a refusal and a failed login count like a lost connection.
TEST_F(SessionTest, a_refused_request_or_a_failed_login_counts_as_a_failed_request) {
    state.SessionKey = u"K0"_s;
    state.ServerPrefix = u"s1"_s;
    gameAnswers = {u"er=9"_s};
    prompts.Answers = {PromptAnswer::No};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(state.FailedRequests, 1);

    loginAnswers = {u"er=1"_s};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(state.FailedRequests, 2);

    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), u"er=0"_s);
    EXPECT_EQ(state.FailedRequests, 2) << "a good answer is no failure";
}

TEST_F(SessionTest, a_failed_fetch_returns_empty_without_a_relogin) {
    state.SessionKey = u"K0"_s;
    state.ServerPrefix = u"s1"_s;
    gameAnswers = {QString()};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_EQ(state.SessionKey, u"K0"_s);
}

TEST(Md5Test, lower_case_hex_of_the_windows_1251_bytes) {
    Md5 md5;
    EXPECT_EQ(md5.MD5_string(u"demo"_s), u"fe01ce2a7fbac8fafaed7c982a04e229"_s);
    EXPECT_EQ(md5.MD5_string(u"пароль"_s), u"749789e4982b0c563f6729aac100a614"_s);
    EXPECT_EQ(md5.MD5_string(QString()), u"d41d8cd98f00b204e9800998ecf8427e"_s);
}

} // namespace

// After a login the session server is named by the answer and the "Домен серверов" setting:
// when it cannot be reached before it ever answered, the message names the setting; a server
// that answered before and is lost later is only a lost connection.
TEST_F(SessionTest, a_session_server_that_never_answered_names_the_domain_setting) {
    auto face = std::make_unique<StatusOnlyFace>();
    StatusOnlyFace &shown = *face;
    state.WindowFace = std::move(face);
    transport->Failure = u"неверный адрес"_s;
    const QString hinted = u"неверный адрес — проверьте «Домен серверов» в настройках"_s;

    gameAnswers = {QString()};
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1&o2=1"_s), QString());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(state.Connection.LastFailure, hinted);
    EXPECT_EQ(shown.Notices, QStringList{u"Запрос не выполнен: "_s + hinted});
    EXPECT_FALSE(state.Connection.Connected);

    gameAnswers = {u"er=0"_s, QString()};
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1&o2=1"_s), u"er=0"_s);
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(state.Connection.LastFailure, u"неверный адрес"_s);

    // A new login names a new server, which has to answer once again.
    state.SessionKey.clear();
    gameAnswers = {QString()};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(state.Connection.LastFailure, hinted);
}
