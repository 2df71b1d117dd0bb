#include "TinyHttpServer.h"

#include "components/HttpTransport.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Without the abort these fetches would wait for their ten-minute timeout.
TEST(TransportAbortTest, abort_all_ends_every_waiting_request_nested_ones_too) {
    TinyHttpServer server([](const QByteArray &) {
        TinyHttpServer::Answer silent;
        silent.Silent = true;
        return silent;
    });
    const QString url = u"http://"_s + QString::fromLatin1(server.Host()) + u"/"_s;
    HttpTransport transport;
    transport.SetTimeoutSeconds(600);
    QString inner = u"(not run)"_s;
    QTimer::singleShot(100, [&] {
        QTimer::singleShot(100, [&] { transport.AbortAll(); });
        inner = transport.FetchText(url, {}, false);
    });
    EXPECT_EQ(transport.FetchText(url, {}, false), QString());
    EXPECT_EQ(inner, QString());
    EXPECT_EQ(server.Heads().size(), 2);
    // The transport still works after an abort.
    transport.AbortAll();
    TinyHttpServer answering(
        [](const QByteArray &) { return TinyHttpServer::Reply("200 OK", {}, "er=0"); });
    EXPECT_EQ(transport.FetchText(u"http://"_s + QString::fromLatin1(answering.Host()) + u"/"_s, {},
                                  false),
              u"er=0"_s);
}
