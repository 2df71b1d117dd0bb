#include "TinyHttpServer.h"

#include "base/Cp1251.h"
#include "components/HttpTransport.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Url(const TinyHttpServer &server, const QString &path) {
    return u"http://"_s + QString::fromLatin1(server.Host()) + path;
}

std::string RequestLine(const QByteArray &head) {
    return head.left(head.indexOf("\r\n")).toStdString();
}

TEST(HttpTransportTest, decodes_windows_1251_unless_the_response_names_a_charset) {
    const QString text = u"er=0&pn=Звездный Волк"_s;
    TinyHttpServer server([&](const QByteArray &head) {
        if (head.contains("/utf8"))
            return TinyHttpServer::Reply(
                "200 OK", "Content-Type: text/plain; charset=\"UTF-8\"\r\n", text.toUtf8());
        if (head.contains("/unknown"))
            return TinyHttpServer::Reply(
                "200 OK", "Content-Type: text/plain; charset=x-nonsense\r\n", EncodeCp1251(text));
        return TinyHttpServer::Reply("200 OK", "Content-Type: text/plain\r\n", EncodeCp1251(text));
    });
    HttpTransport transport;
    EXPECT_EQ(transport.FetchText(Url(server, u"/plain"_s), u":1080"_s, false), text);
    EXPECT_EQ(transport.FetchText(Url(server, u"/utf8"_s), u":1080"_s, 0, false, {}, {}), text);
    EXPECT_EQ(transport.FetchText(Url(server, u"/unknown"_s), u":1080"_s, false), text);
}

TEST(HttpTransportTest, sends_the_url_bytes_as_given_and_cyrillic_as_windows_1251) {
    TinyHttpServer server(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "er=0"); });
    HttpTransport transport;
    transport.FetchText(Url(server, u"/cgi-bin/gv_klnt.cgi?a=K&m=a%26b+c&t=Я"_s), {}, false);
    ASSERT_EQ(server.Heads().size(), 1);
    EXPECT_EQ(RequestLine(server.Heads()[0]),
              "GET /cgi-bin/gv_klnt.cgi?a=K&m=a%26b+c&t=%DF HTTP/1.1");
}

TEST(HttpTransportTest, failures_give_an_empty_answer) {
    TinyHttpServer server([](const QByteArray &head) {
        if (head.contains("/missing"))
            return TinyHttpServer::Reply("404 Not Found", {}, "<html>no</html>");
        return TinyHttpServer::Reply("500 Internal Server Error", {}, "er=0&oops");
    });
    HttpTransport transport;
    EXPECT_EQ(transport.FetchText(Url(server, u"/missing"_s), {}, false), QString());
    EXPECT_EQ(transport.LastFailure(), u"ответ сервера HTTP 404"_s);
    EXPECT_EQ(transport.FetchText(Url(server, u"/broken"_s), {}, false), QString());
    EXPECT_EQ(transport.LastFailure(), u"ответ сервера HTTP 500"_s);
    EXPECT_EQ(transport.FetchText(u"not a url"_s, {}, false), QString());
    EXPECT_EQ(transport.LastFailure(), u"неверный адрес"_s);
    EXPECT_EQ(transport.FetchText(QString(), {}, false), QString());

    // A port nobody listens on.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    EXPECT_EQ(transport.FetchText(u"http://127.0.0.1:"_s + QString::number(closedPort) + u"/"_s, {},
                                  false),
              QString());
    EXPECT_EQ(transport.LastFailure(), u"сервер не принимает соединение"_s);
}

TEST(HttpTransportTest, a_silent_server_times_out_with_an_empty_answer) {
    TinyHttpServer server([](const QByteArray &) { return TinyHttpServer::Answer{{}, 0, true}; });
    HttpTransport transport;
    int asked = 0;
    transport.SetTimeoutSource([&] {
        ++asked;
        return 1;
    });
    EXPECT_EQ(transport.FetchText(Url(server, u"/"_s), {}, false), QString());
    EXPECT_EQ(transport.LastFailure(), u"сервер молчал дольше 1 с"_s);
    EXPECT_EQ(asked, 1); // read at the request, so a changed setting holds for the next one
    EXPECT_EQ(server.Heads().size(), 1);
}

TEST(HttpTransportTest, timers_tick_and_the_count_grows_while_a_slow_answer_arrives) {
    const QByteArray part(8 * 1024, 'x');
    TinyHttpServer server([&](const QByteArray &) {
        TinyHttpServer::Answer a;
        a.Chunks = {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(4 * part.size()) +
                        "\r\nConnection: close\r\n\r\n",
                    part, part, part, part};
        a.PauseMs = 150;
        return a;
    });
    HttpTransport transport;
    std::vector<qint32> seen;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { seen.push_back(transport.ReceivedKB()); });
    timer.start();
    const QString body = transport.FetchText(Url(server, u"/"_s), {}, false);
    timer.stop();

    EXPECT_EQ(body.size(), 4 * part.size());
    EXPECT_EQ(transport.ReceivedKB(), 32);
    ASSERT_GE(seen.size(), 5u); // the timer ran during the request
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](qint32 kb) { return kb > 0 && kb < 32; }))
        << "the count grew during the download";
}

TEST(HttpTransportTest, a_request_started_while_another_waits_completes_nested) {
    TinyHttpServer server([](const QByteArray &head) {
        if (head.contains("/slow")) {
            TinyHttpServer::Answer a = TinyHttpServer::Reply("200 OK", {}, "outer");
            const QByteArray all = a.Chunks[0];
            a.Chunks = {all.left(20), all.mid(20)};
            a.PauseMs = 300;
            return a;
        }
        return TinyHttpServer::Reply("200 OK", {}, "inner");
    });
    HttpTransport transport;
    QString inner;
    QTimer::singleShot(50,
                       [&] { inner = transport.FetchText(Url(server, u"/fast"_s), {}, false); });
    EXPECT_EQ(transport.FetchText(Url(server, u"/slow"_s), {}, false), u"outer"_s);
    EXPECT_EQ(inner, u"inner"_s);
}

TEST(HttpTransportTest, http_proxy_from_the_proxy_text_with_authentication) {
    const QByteArray expectedAuth = "Proxy-Authorization: Basic " + QByteArray("pu:pp").toBase64();
    TinyHttpServer proxy([&](const QByteArray &head) {
        if (!head.contains(expectedAuth))
            return TinyHttpServer::Reply("407 Proxy Authentication Required",
                                         "Proxy-Authenticate: Basic realm=\"p\"\r\n", {});
        return TinyHttpServer::Reply("200 OK", {}, "via proxy");
    });
    const QString proxyText = u"127.0.0.1:"_s + QString::number(proxy.Port());
    const QString target = u"http://game.invalid/cgi-bin/gv_klnt.cgi?o1=1"_s;

    HttpTransport transport;
    EXPECT_EQ(transport.FetchText(target, proxyText, 2, true, u"pu"_s, u"pp"_s), u"via proxy"_s);
    ASSERT_FALSE(proxy.Heads().isEmpty());
    EXPECT_EQ(RequestLine(proxy.Heads().last()),
              "GET http://game.invalid/cgi-bin/gv_klnt.cgi?o1=1 HTTP/1.1");

    // Without authentication the proxy refuses.
    HttpTransport plain;
    EXPECT_EQ(plain.FetchText(target, proxyText, 2, false, u"pu"_s, u"pp"_s), QString());
}

TEST(HttpTransportTest, wininet_list_uses_the_proxy_text_only_when_asked) {
    TinyHttpServer proxy(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "via proxy"); });
    TinyHttpServer direct(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "direct"); });
    const QString proxyText = u"127.0.0.1:"_s + QString::number(proxy.Port());
    HttpTransport transport;
    EXPECT_EQ(transport.FetchText(Url(direct, u"/"_s), proxyText, true), u"via proxy"_s);
    EXPECT_EQ(transport.FetchText(Url(direct, u"/"_s), proxyText, false), u"direct"_s);
    EXPECT_EQ(transport.FetchText(Url(direct, u"/"_s), proxyText, 0, false, {}, {}), u"direct"_s);
}

TEST(HttpTransportTest, an_unusable_proxy_text_fails_instead_of_going_direct) {
    TinyHttpServer direct(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "direct"); });
    HttpTransport transport;
    for (const QString &text : {u":1080"_s, u"host:"_s, u"host:0"_s, u"host:99999"_s, u"host"_s}) {
        EXPECT_EQ(transport.FetchText(Url(direct, u"/"_s), text, 2, false, {}, {}), QString())
            << text.toStdString();
        EXPECT_EQ(transport.FetchText(Url(direct, u"/"_s), text, true), QString());
    }
    EXPECT_TRUE(direct.Heads().isEmpty());
}

TEST(HttpTransportTest, system_proxy_mode_follows_the_environment) {
    // Qt reads the system configuration on Linux from http_proxy.
    TinyHttpServer proxy(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "via system"); });
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.Port()));
    HttpTransport transport;
    const QString answer =
        transport.FetchText(u"http://game.invalid/x"_s, u":1080"_s, 1, false, {}, {});
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    EXPECT_EQ(answer, u"via system"_s);
}

} // namespace
