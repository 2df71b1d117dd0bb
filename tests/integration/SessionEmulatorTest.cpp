#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "components/HttpTransport.h"
#include "components/Md5.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Relogin = u"Повторить логин?"_s;

// The client's session layer over its real transport against the emulator.
class SessionEmulatorTest : public ::testing::Test {
protected:
    SessionEmulatorTest() : state(clock, prompts) {
        auto transport = std::make_unique<HttpTransport>();
        transport->SetTimeoutSource([this] { return state.RequestTimeout; });
        state.WinInetTransport = std::move(transport);
        state.Factory.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
        state.DataFolder = folder.path() + u'/';
        state.GameDomain = QString();
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
    }

    // Starts the emulator (logging its requests) and points the client at it.
    void Start(QStringList arguments) {
        arguments << u"--log"_s << EmulatorLogPath() << u"--stars"_s << u"50"_s;
        ASSERT_TRUE(emulator.Start(arguments))
            << "cannot start " << EmulatorProcess::BinaryPath().toStdString() << ": "
            << emulator.Errors().toStdString();
        state.LoginHost = emulator.Address();
    }

    QString EmulatorLogPath() const { return folder.path() + u"/emulator.log"_s; }

    // The emulator's log: one line per request, path and query, secrets masked.
    QStringList Requests() const {
        QFile f(EmulatorLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    static int Logins(const QStringList &requests) {
        return int(requests.filter(u"?Log="_s).size());
    }

    static void Wait(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    EmulatorProcess emulator;
};

TEST_F(SessionEmulatorTest, first_request_logs_in_once_then_uses_the_new_key) {
    Start({});
    state.KeepConnectionLog = true;

    const QString summary = GameRequest(state.Channel, u"o1=1&o2=1"_s);
    EXPECT_EQ(GetField(summary, u"er"_s), u"0"_s);
    EXPECT_FALSE(GetField(summary, u"nk"_s).isEmpty()) << summary.toStdString();
    EXPECT_FALSE(state.SessionKey.isEmpty());
    EXPECT_EQ(state.ServerPrefix, emulator.Address()); // "dm" names the session server
    EXPECT_EQ(state.ChatChannel, u"#galvor"_s);
    EXPECT_FALSE(GameRequest(state.Channel, u"o4=1"_s).isEmpty());

    const QStringList requests = Requests();
    ASSERT_EQ(requests.size(), 3) << requests.join(u'\n').toStdString();
    EXPECT_EQ(requests[0], u"/cgi-bin/gv_klnt.cgi?Log=demo&Pas=***"_s);
    EXPECT_EQ(requests[1], u"/cgi-bin/gv_klnt.cgi?a=***&o1=1&o2=1"_s);
    EXPECT_EQ(requests[2], u"/cgi-bin/gv_klnt.cgi?a=***&o4=1"_s);
    EXPECT_TRUE(prompts.Boxes.empty());

    // The client's own connection log holds neither the key nor the password.
    QFile log(state.DataFolder + u"GlvLog.txt"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains(EncodeCp1251(u"Запрос: Логин\r\n"_s)));
    EXPECT_FALSE(logged.contains(state.SessionKey.toLatin1()));
    EXPECT_FALSE(logged.contains("Pas=demo"));
}

TEST_F(SessionEmulatorTest, md5_login_sends_the_digest_and_not_the_password) {
    Start({u"--password"_s, u"секрет"_s});
    state.UseMd5Login = true;
    state.Password = u"секрет"_s;
    EXPECT_FALSE(GameRequest(state.Channel, u"o1=1&o2=1"_s).isEmpty());
    const QStringList requests = Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0], u"/cgi-bin/gv_klnt.cgi?Log=demo&PsM=***"_s);
    EXPECT_FALSE(requests.join(u'\n').contains(u"Pas="_s));
}

TEST_F(SessionEmulatorTest, a_password_with_url_delimiters_logs_in) {
    const QString password = u"p&ss #w=1+%"_s;
    Start({u"--user"_s, u"Вася"_s, u"--password"_s, password});
    state.UserName = u"Вася"_s;
    state.Password = password;
    EXPECT_TRUE(Login(state.Channel, state.UserName, state.Password));
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(SessionEmulatorTest, a_wrong_password_shows_its_message_and_asks_nothing) {
    Start({u"--password"_s, u"other"_s});
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1&o2=1"_s), QString());
    EXPECT_EQ(prompts.Texts(), QStringList{u"Имя пользователя или пароль не верны!"_s});
    EXPECT_TRUE(state.SessionKey.isEmpty());
}

TEST_F(SessionEmulatorTest, an_expired_session_asks_and_yes_logs_in_again_and_repeats) {
    Start({u"--expire-after"_s, u"1"_s});
    ASSERT_FALSE(GameRequest(state.Channel, u"o1=1&o2=1"_s).isEmpty());
    const QString firstKey = state.SessionKey;
    Wait(2200); // the session ends on the server

    prompts.Answers = {PromptAnswer::Yes};
    const QString fleets = GameRequest(state.Channel, u"o4=1"_s);
    EXPECT_FALSE(GetField(fleets, u"fl"_s).isEmpty()) << fleets.toStdString();
    EXPECT_EQ(prompts.Texts(), (QStringList{u"Не активность более 60 мин"_s, Relogin}));
    EXPECT_FALSE(state.SessionKey.isEmpty());
    EXPECT_NE(state.SessionKey, firstKey);

    const QStringList requests = Requests();
    EXPECT_EQ(Logins(requests), 2);
    EXPECT_EQ(requests.filter(u"&o4=1"_s).size(), 2); // the same request, repeated
}

TEST_F(SessionEmulatorTest, an_ended_session_answered_no_returns_empty_and_stays_logged_out) {
    Start({u"--fail"_s, u"o4=3"_s});
    prompts.Answers = {PromptAnswer::No};
    EXPECT_EQ(GameRequest(state.Channel, u"o4=1"_s), QString());
    EXPECT_EQ(prompts.Texts(), (QStringList{u"Не активность более 60 мин"_s, Relogin}));
    EXPECT_TRUE(state.SessionKey.isEmpty());
    EXPECT_TRUE(state.ServerPrefix.isEmpty());
    EXPECT_EQ(Logins(Requests()), 1);
}

TEST_F(SessionEmulatorTest, an_unknown_error_code_asks_without_a_message) {
    Start({u"--fail"_s, u"o5=7"_s});
    prompts.Answers = {PromptAnswer::No};
    EXPECT_EQ(GameRequest(state.Channel, u"o5=1"_s), QString());
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Text, Relogin);
    EXPECT_EQ(prompts.Boxes[0].Title, u"Ошибка - Повторный логин"_s);
    EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Question);
    EXPECT_TRUE(state.SessionKey.isEmpty());
}

TEST_F(SessionEmulatorTest, a_silent_server_ends_the_request_empty_and_not_busy) {
    Start({u"--delay-ms"_s, u"4000"_s});
    state.RequestTimeout = 1;
    state.SessionKey = u"K"_s;
    state.ServerPrefix = emulator.Address();
    EXPECT_EQ(GameRequest(state.Channel, u"o1=1&o2=1"_s), QString());
    EXPECT_FALSE(state.sCancelTrue());
    EXPECT_TRUE(prompts.Boxes.empty()); // a failed fetch asks nothing
}

TEST_F(SessionEmulatorTest, the_window_timer_keeps_ticking_during_a_slow_request) {
    Start({u"--delay-ms"_s, u"400"_s});
    state.UseWinHttp = true; // the other argument list, no proxy
    state.WinHttpTransport = std::move(state.WinInetTransport);
    int ticks = 0;
    int busyTicks = 0;
    QTimer timer;
    timer.setInterval(25);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (state.sCancelTrue())
            ++busyTicks;
    });
    timer.start();
    const QString answer = GameRequest(state.Channel, u"o1=1&o2=1"_s);
    timer.stop();
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_GT(busyTicks, 0); // the timer ran while the client was busy
    EXPECT_EQ(ticks, busyTicks);
    EXPECT_FALSE(state.sCancelTrue());
}

} // namespace
