#include "TinyHttpServer.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "components/HttpTransport.h"
#include "protocol/Session.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole chain, session layer to socket, against a server that answers in several lines.
TEST(SessionOverHttpTest, login_on_the_wire_and_a_multi_line_answer_as_one_line) {
    TinyHttpServer server([](const QByteArray &head) {
        if (head.contains("?Log="))
            return TinyHttpServer::Reply("200 OK", {}, "er=0&hs=KEY9&dm=127.0.0.1:1&is=i&ic=c");
        return TinyHttpServer::Reply("200 OK", "Content-Type: text/plain; charset=windows-1251\r\n",
                                     EncodeCp1251(u"er=0&mt=Привет\r\nвторая строка\r\n&x=1"_s));
    });
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.WinInetTransport = std::make_unique<HttpTransport>();
    state.LoginHost = QString::fromLatin1(server.Host());
    state.UserName = u"Вася"_s;
    state.Password = u"a&b#c d"_s;

    // The answer's prefix points at a closed port; the domain is empty, so aim it back here.
    ASSERT_TRUE(Login(state.Channel, state.UserName, state.Password));
    state.ServerPrefix = state.LoginHost;
    EXPECT_EQ(GameRequest(state.Channel, u"m=5"_s), u"er=0&mt=Привет. вторая строка. &x=1"_s);

    ASSERT_EQ(server.Heads().size(), 2);
    const auto line = [](const QByteArray &head) {
        return head.left(head.indexOf("\r\n"));
    };
    EXPECT_EQ(line(server.Heads()[0]),
              "GET /cgi-bin/gv_klnt.cgi?Log=%C2%E0%F1%FF&Pas=a%26b%23c%20d HTTP/1.1");
    EXPECT_EQ(line(server.Heads()[1]), "GET /cgi-bin/gv_klnt.cgi?a=KEY9&m=5 HTTP/1.1");
    EXPECT_TRUE(prompts.Boxes.empty());
}

} // namespace
