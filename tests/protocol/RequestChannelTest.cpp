#include "support/FakeFace.h"
#include "support/FakeTransport.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/SaveProblems.h"
#include "protocol/ConnectionLog.h"
#include "protocol/RequestChannel.h"
#include "support/FakeClock.h"
#include "support/FileSupport.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

class RequestChannelTest : public ::testing::Test {
protected:
    RequestChannelTest() : state(clock, prompts) {
        auto inet = std::make_unique<FakeTransport>();
        auto http = std::make_unique<FakeTransport>();
        winInet = inet.get();
        winHttp = http.get();
        state.WinInetTransport = std::move(inet);
        state.WinHttpTransport = std::move(http);
        state.DataFolder = folder.path() + u'/';
        state.ProxyPort = 1080;
    }

    QByteArray LogBytes() const {
        QFile f(state.DataFolder + u"GlvLog.txt"_s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    FakeTransport *winInet = nullptr;
    FakeTransport *winHttp = nullptr;
};

TEST_F(RequestChannelTest, proxy_text_and_mode_follow_the_settings) {
    struct Case {
        bool UseProxy;
        bool UseBrowserProxy;
        QString Address;
        qint32 Port;
        QString Text;
        qint16 Mode;
    };
    const Case cases[] = {
        {false, false, QString(), 1080, u":1080"_s, 0},
        {false, true, u"proxy.lan"_s, 3128, u"proxy.lan:3128"_s, 0},
        {true, true, u"proxy.lan"_s, 3128, u"proxy.lan:3128"_s, 1},
        {true, false, u"proxy.lan"_s, 8080, u"proxy.lan:8080"_s, 2},
        {true, false, u"10.0.0.1"_s, -5, u"10.0.0.1:-5"_s, 2},
    };
    for (const Case &c : cases) {
        state.UseProxy = c.UseProxy;
        state.UseBrowserProxy = c.UseBrowserProxy;
        state.ProxyAddress = c.Address;
        state.ProxyPort = c.Port;
        EXPECT_EQ(ProxyText(state), c.Text);
        EXPECT_EQ(ProxyMode(state), c.Mode);
    }
}

TEST_F(RequestChannelTest, the_setting_chooses_the_transport_and_its_arguments) {
    winInet->Answer = [](const QString &) {
        return u"inet"_s;
    };
    winHttp->Answer = [](const QString &) {
        return u"http"_s;
    };
    state.UseProxy = true;
    state.UseBrowserProxy = true;
    state.ProxyAddress = u"px"_s;
    state.ProxyNeedsAuth = true;
    state.ProxyUser = u"u"_s;
    state.ProxyPassword = u"p"_s;

    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/1"_s), u"inet"_s);
    ASSERT_EQ(winInet->Calls.size(), 1u);
    EXPECT_EQ(winInet->Calls[0].Url, u"http://h/1"_s);
    EXPECT_EQ(winInet->Calls[0].ProxyText, u"px:1080"_s);
    EXPECT_TRUE(winInet->Calls[0].UseProxy);
    EXPECT_EQ(winInet->Calls[0].ProxyMode, -1);

    state.UseWinHttp = true;
    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/2"_s), u"http"_s);
    ASSERT_EQ(winHttp->Calls.size(), 1u);
    const FakeTransport::Call &c = winHttp->Calls[0];
    EXPECT_EQ(c.ProxyText, u"px:1080"_s);
    EXPECT_EQ(c.ProxyMode, 1);
    EXPECT_TRUE(c.ProxyNeedsAuth);
    EXPECT_EQ(c.ProxyUser, u"u"_s);
    EXPECT_EQ(c.ProxyPassword, u"p"_s);
    EXPECT_EQ(winInet->Calls.size(), 1u);
}

TEST_F(RequestChannelTest, an_absent_or_failing_transport_gives_an_empty_answer_and_no_busy_flag) {
    state.UseWinHttp = true;
    state.WinHttpTransport.reset();
    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/"_s), QString());
    EXPECT_FALSE(state.sCancelTrue());

    state.UseWinHttp = false;
    winInet->Answer = [](const QString &) -> QString {
        throw std::runtime_error("network");
    };
    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/"_s), QString());
    EXPECT_FALSE(state.sCancelTrue());
    EXPECT_EQ(state.BusyDepth, 0);
}

TEST_F(RequestChannelTest, busy_during_the_request_and_a_nested_one_keeps_it_busy) {
    std::vector<bool> busySeen;
    winInet->Answer = [&](const QString &url) {
        busySeen.push_back(state.sCancelTrue());
        if (url == u"http://h/outer"_s) {
            FetchUrl(state.Channel, u"http://h/inner"_s);
            busySeen.push_back(state.sCancelTrue()); // after the inner one ended
        }
        return url;
    };
    auto face = std::make_unique<StatusOnlyFace>();
    StatusOnlyFace *shown = face.get();
    state.WindowFace = std::move(face);

    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/outer"_s), u"http://h/outer"_s);
    EXPECT_EQ(busySeen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(state.sCancelTrue());
    EXPECT_EQ(shown->StatusTexts, QStringList(2, u"Клиент занят. Выполнение запроса... "_s));
}

TEST_F(RequestChannelTest, a_failed_request_says_why_and_the_next_good_one_reconnects) {
    state.KeepConnectionLog = true;
    auto face = std::make_unique<StatusOnlyFace>();
    StatusOnlyFace *shown = face.get();
    state.WindowFace = std::move(face);
    winInet->Failure = u"сервер не принимает соединение"_s;
    const QString url = u"http://s1.game.test:8080/cgi-bin/gv_klnt.cgi?a=KEY&o1=1&o2=1"_s;

    // The first request that works tells the face it is connected.
    winInet->Answer = [](const QString &) {
        return u"er=0"_s;
    };
    FetchUrl(state.Channel, url);
    ASSERT_EQ(shown->Connections.size(), 1u);
    EXPECT_TRUE(shown->Connections[0].Connected && shown->Connections[0].Known);
    winInet->Answer = [](const QString &) {
        return QString();
    };

    EXPECT_EQ(FetchUrl(state.Channel, url), QString());
    const QDateTime firstFailure = clock.LocalDateTime();
    clock.Advance(5);
    EXPECT_EQ(FetchUrl(state.Channel, url), QString());
    EXPECT_FALSE(state.sCancelTrue());
    EXPECT_EQ(state.FailedRequests, 2);

    ASSERT_EQ(shown->Connections.size(), 3u);
    const ConnectionStatus down = shown->Connections.back();
    EXPECT_FALSE(down.Connected);
    EXPECT_EQ(down.DownSince, firstFailure) << "down since the first failure of the run";
    EXPECT_EQ(down.LastFailureAt, clock.LocalDateTime());
    EXPECT_EQ(down.LastHost, u"s1.game.test:8080"_s) << "the host only, never the key";
    EXPECT_EQ(down.LastFailure, u"сервер не принимает соединение"_s);
    EXPECT_EQ(shown->Notices,
              QStringList(2, u"Запрос не выполнен: сервер не принимает соединение"_s));
    const QString log = DecodeCp1251(LogBytes());
    EXPECT_EQ(log.count(u"]: Ошибка запроса: сервер не принимает соединение\r\n"_s), 2);

    // An empty answer without a failure is a request that worked.
    winInet->Failure.clear();
    EXPECT_EQ(FetchUrl(state.Channel, url), QString());
    ASSERT_EQ(shown->Connections.size(), 4u);
    EXPECT_TRUE(shown->Connections.back().Connected);
    EXPECT_EQ(shown->Connections.back().LastFailure, down.LastFailure) << "kept for the tooltip";
    FetchUrl(state.Channel, url);
    EXPECT_EQ(shown->Connections.size(), 4u) << "told only when it changes";
    EXPECT_EQ(shown->Notices.size(), 2);
}

TEST(ConnectionLogEntryTest, hides_logins_and_session_keys) {
    struct Case {
        QString Url;
        QString Answer;
        QString Entry;
    };
    const Case cases[] = {
        {u"http://h/cgi-bin/gv_klnt.cgi?Log=demo&Pas=secret"_s, u"er=0&hs=KEY1&dm=s1"_s,
         u"Запрос: Логин\r\nОтвет: \r\ner=0&hs=********&dm=s1"_s},
        {u"http://h/cgi-bin/gv_klnt.cgi?log=demo&PsM=abc"_s, u"er=1"_s,
         u"Запрос: Логин\r\nОтвет: \r\ner=1"_s},
        {u"http://s1.h/cgi-bin/gv_klnt.cgi?a=KEY1&o1=1&o2=1"_s, u"er=0&pn=x"_s,
         u"Запрос: http://s1.h/cgi-bin/gv_klnt.cgi?a=********&o1=1&o2=1\r\nОтвет: \r\ner=0&pn=x"_s},
        {u"http://s1.h/cgi-bin/gv_klnt.cgi?o1=1&A=KEY1"_s, QString(),
         u"Запрос: http://s1.h/cgi-bin/gv_klnt.cgi?o1=1&A=********\r\nОтвет: \r\n"_s},
        {u"http://s1.h/cgi-bin/gv_klnt.cgi?ab=1&a"_s, u"HS=k2&xhs=3"_s,
         u"Запрос: http://s1.h/cgi-bin/gv_klnt.cgi?ab=1&a\r\nОтвет: \r\nHS=********&xhs=3"_s},
        {u"http://irc.h/IChat.PHP?a=KEY1&n=me"_s, u"anything"_s, u"Запрос чата"_s},
        {u"http://site/client/news.txt"_s, u"line 1\r\nline 2"_s,
         u"Запрос: http://site/client/news.txt\r\nОтвет: \r\nline 1\r\nline 2"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConnectionLogEntry(c.Url, c.Answer), c.Entry) << c.Url.toStdString();
}

TEST(ConnectionLogEntryTest, line_has_the_date_and_time_without_a_separator) {
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ConnectionLogLine(when, u"x"_s), u"[03-07-202609:05:04]: x"_s);
    const QDateTime evening(QDate(2026, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(ConnectionLogLine(evening, QString()), u"[12-31-202623:59:58]: "_s);
}

TEST_F(RequestChannelTest, the_log_grows_by_one_entry_per_request) {
    state.KeepConnectionLog = true;
    clock.Seconds = 13 * 3600 + 4 * 60 + 5; // 13:04:05 on 12-15-2026
    winInet->Answer = [](const QString &url) {
        return url.contains(u"Log="_s) ? u"er=0&hs=SECRETKEY&dm=s1"_s : u"er=0&ok=Да"_s;
    };
    FetchUrl(state.Channel, u"http://h/cgi-bin/gv_klnt.cgi?Log=demo&Pas=pw"_s);
    FetchUrl(state.Channel, u"http://s1.h/cgi-bin/gv_klnt.cgi?a=SECRETKEY&o3=1"_s);
    winInet->Answer = [](const QString &) {
        return QString();
    };
    FetchUrl(state.Channel, u"http://h/ichat.php"_s);

    const QString expected =
        u"[12-15-202613:04:05]: Запрос: Логин\r\nОтвет: \r\ner=0&hs=********&dm=s1\r\n"
        u"[12-15-202613:04:05]: Запрос: http://s1.h/cgi-bin/gv_klnt.cgi?a=********&o3=1\r\n"
        u"Ответ: \r\ner=0&ok=Да\r\n"
        u"[12-15-202613:04:05]: Запрос чата\r\n"_s;
    const QByteArray bytes = LogBytes();
    EXPECT_EQ(bytes, EncodeCp1251(expected)); // in the Windows-1251 code page
    EXPECT_FALSE(bytes.contains("SECRETKEY"));
    EXPECT_FALSE(bytes.contains("pw"));
}

TEST_F(RequestChannelTest, no_log_file_when_the_log_is_off) {
    state.KeepConnectionLog = false;
    winInet->Answer = [](const QString &) {
        return u"er=0"_s;
    };
    FetchUrl(state.Channel, u"http://h/cgi-bin/gv_klnt.cgi?a=1&o1=1"_s);
    EXPECT_FALSE(QFile::exists(state.DataFolder + u"GlvLog.txt"_s));
}

TEST_F(RequestChannelTest, an_unwritable_log_is_skipped_and_the_answer_still_returns) {
    state.KeepConnectionLog = true;
    state.DataFolder = folder.path() + u"/missing/folder/"_s;
    winInet->Answer = [](const QString &) {
        return u"er=0"_s;
    };
    EXPECT_EQ(FetchUrl(state.Channel, u"http://h/x"_s), u"er=0"_s);
    EXPECT_FALSE(state.sCancelTrue());
}

TEST_F(RequestChannelTest, a_log_past_the_file_size_limit_keeps_whole_entries_and_is_told_once) {
    SaveProblems problems;
    state.SaveReport = &problems;
    state.KeepConnectionLog = true;
    winInet->Answer = [](const QString &) {
        return u"er=0&ok=1"_s;
    };
    {
        const ScopedUmask desktop(022);
        FetchUrl(state.Channel, u"http://h/cgi-bin/gv_klnt.cgi?a=1&o1=1"_s);
    }
    const QByteArray first = LogBytes();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFile::permissions(state.DataFolder + u"GlvLog.txt"_s) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // Room for part of an entry, not for a whole one.
        FileSizeLimit limit(rlim_t(first.size() + 20));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(FetchUrl(state.Channel, u"http://h/cgi-bin/gv_klnt.cgi?a=1&o1=1"_s),
                      u"er=0&ok=1"_s);
    }
    EXPECT_EQ(LogBytes(), first);
    ASSERT_EQ(problems.Told().size(), 1);
    EXPECT_TRUE(problems.Told()[0].contains(state.DataFolder + u"GlvLog.txt"_s));
}

} // namespace
