#include "TinyHttpServer.h"

#include "app/AppState.h"
#include "components/HttpTransport.h"
#include "protocol/RequestChannel.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QTemporaryDir>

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

TEST(TransportAbortTest, a_closing_client_starts_no_request) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    QTemporaryDir folder;
    state.DataFolder = folder.path() + u'/';
    state.KeepConnectionLog = true;
    FakeTransport &server = InstallFakeTransport(state);
    server.Answer = [](const QString &) -> QString {
        return u"er=0"_s;
    };
    auto face = std::make_unique<StatusOnlyFace>();
    StatusOnlyFace *status = face.get();
    state.WindowFace = std::move(face);

    state.Closing = true;
    EXPECT_EQ(FetchUrl(state.Channel, u"http://game.test/cgi-bin/gv_klnt.cgi?a=K&o1=1&o2=1"_s), QString());
    EXPECT_TRUE(server.Calls.empty());
    EXPECT_TRUE(status->StatusTexts.isEmpty()); // no "busy" shown for a request never made
    EXPECT_TRUE(QDir(folder.path()).isEmpty()); // nor logged
    EXPECT_FALSE(state.sCancelTrue());
}
