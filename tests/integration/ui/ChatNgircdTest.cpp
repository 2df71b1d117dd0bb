#include "chat/ChatModule.h"
#include "chat/ChatState.h"
#include "chat/ui/us_ChatTable.h"
#include "chat/ui/us_RichText.h"

#include "IrcPeers.h"
#include "chat/ChatFakes.h"
#include "support/FakeClock.h"

#include <QListView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList UsersOf(const us_ChatTable &chat) {
    return RowsOf(*chat.lstUserList->model());
}

struct ChatClient {
    FakeClock clock;
    ChatState state;
    std::unique_ptr<us_ChatTable> chat;

    ChatClient() {
        chat = std::make_unique<us_ChatTable>(state, clock, nullptr, [] {
            return ChatSettings{u"irc.default.invalid"_s, u"http://client.galvor.test"_s};
        });
    }
    bool Shows(const QString &text) const { return chat->Text().contains(text); }
    bool WaitShows(const QString &text, int ms = 5000) const {
        return WaitUntil([&] { return Shows(text); }, ms);
    }
    bool WaitUsers(const QStringList &users) const {
        return WaitUntil([&] { return UsersOf(*chat) == users; });
    }
};

class ChatNgircdTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (NgircdProcess::BinaryPath().isEmpty())
            GTEST_SKIP() << "ngircd is not installed";
        ASSERT_TRUE(server.Start()) << server.Output().toStdString();
    }
    NgircdProcess server;
};

} // namespace

TEST_F(ChatNgircdTest, joins_talks_and_follows_a_second_user_through_the_channel) {
    ChatClient client;
    us_ChatTable &chat = *client.chat;
    EXPECT_EQ(chat.RichText->Hint(), ChatConnectHint) << "how to connect, until connected";
    chat.sRunConnect(u"127.0.0.1:%1"_s.arg(server.Port()), u"#test"_s, u"tester"_s, QString());
    ASSERT_TRUE(client.WaitShows(u"* Вы вошли на канал #test"_s)) << chat.Text().toStdString();
    EXPECT_TRUE(client.Shows(u"*Соединение установленно"_s));
    EXPECT_TRUE(chat.RichText->Hint().isEmpty());
    ASSERT_TRUE(client.WaitUsers({u"@tester"_s})) << "the names reply fills the list";
    EXPECT_EQ(client.state.ChatOwnNick, u"tester"_s);

    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server.Port()));
    bob.Send(u"NICK bob"_s);
    bob.Send(u"USER bob 0 * :Bob"_s);
    ASSERT_TRUE(bob.WaitFor(u" 001 bob "_s));
    bob.Send(u"JOIN #test"_s);
    ASSERT_TRUE(client.WaitShows(u"* bob зашел на канал #test"_s));
    EXPECT_TRUE(client.WaitUsers({u"@tester"_s, u"bob"_s}));

    bob.Send(u"PRIVMSG #test :Привет, командир!"_s);
    EXPECT_TRUE(client.WaitShows(u"] <bob:#test> Привет, командир!"_s));

    // The client's own channel operator status lets it give bob "+o" with a raw command.
    chat.SendTypedText(u"/mode #test +o bob"_s);
    EXPECT_TRUE(client.WaitUsers({u"@bob"_s, u"@tester"_s}));
    bob.Send(u"NICK bobby"_s);
    EXPECT_TRUE(client.WaitShows(u"* bob сменил свой ник на bobby"_s));
    EXPECT_TRUE(client.WaitUsers({u"@bobby"_s, u"@tester"_s}));

    bob.Send(u"PRIVMSG tester :\u0001VERSION\u0001"_s);
    EXPECT_TRUE(
        bob.WaitFor(u" NOTICE bobby :\u0001VERSION "_s + ClientVersionText() + u"\u0001"_s));

    chat.SendTypedText(u"Здравствуй, bobby"_s);
    EXPECT_TRUE(bob.WaitFor(u"!~GlvClient@127.0.0.1 PRIVMSG #test :Здравствуй, bobby"_s));
    EXPECT_TRUE(client.Shows(u"] <tester> Здравствуй, bobby"_s));

    bob.Send(u"QUIT :bye"_s);
    EXPECT_TRUE(client.WaitShows(u"* bobby отключился от сервера: "_s));
    EXPECT_TRUE(client.WaitUsers({u"@tester"_s}));
}

TEST_F(ChatNgircdTest, says_goodbye_when_the_client_closes) {
    IrcPeer carl;
    ASSERT_TRUE(carl.Connect(server.Port()));
    carl.Send(u"NICK carl"_s);
    carl.Send(u"USER carl 0 * :Carl"_s);
    carl.Send(u"JOIN #bye"_s);
    ASSERT_TRUE(carl.WaitFor(u" 366 carl #bye "_s));

    auto client = std::make_unique<ChatClient>();
    client->chat->sRunConnect(u"127.0.0.1:%1"_s.arg(server.Port()), u"#bye"_s, u"leaver"_s,
                              QString());
    ASSERT_TRUE(carl.WaitFor(u":leaver!~GlvClient@127.0.0.1 JOIN"_s));
    EXPECT_TRUE(client->WaitUsers({u"@carl"_s, u"leaver"_s}));
    client.reset();
    // ngircd puts a quit message in double quotes when it passes it on.
    EXPECT_TRUE(carl.WaitFor(u":leaver!~GlvClient@127.0.0.1 QUIT :\""_s + ClientVersionText() +
                             u" ( http://client.galvor.test )\""_s))
        << carl.Received.join(u"\n"_s).toStdString();
}

namespace {

// A server of the test's own: keeps what each connection sent and can close them.
struct ScriptedIrcServer {
    QTcpServer server;
    std::vector<QTcpSocket *> connections;
    std::vector<QByteArray> received;

    ScriptedIrcServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                const size_t i = connections.size();
                connections.push_back(s);
                received.emplace_back();
                QObject::connect(s, &QTcpSocket::readyRead,
                                 [this, s, i] { received[i] += s->readAll(); });
            }
        });
    }
    QString Address() const { return u"127.0.0.1:%1"_s.arg(server.serverPort()); }
};

} // namespace

TEST(ChatServerTest, a_closed_connection_is_shown_and_the_next_connect_connects_again) {
    ScriptedIrcServer peer;
    ChatClient client;
    us_ChatTable &chat = *client.chat;
    chat.sRunConnect(peer.Address(), u"#c"_s, u"tester"_s, QString());
    ASSERT_TRUE(WaitUntil(
        [&] { return peer.received.size() == 1 && peer.received[0].contains("JOIN #c\r\n"); }));
    EXPECT_FALSE(peer.received[0].contains("IDENTIFY"));
    peer.connections[0]->write(":irc 353 tester = #c :@tester other\r\n");
    ASSERT_TRUE(client.WaitUsers({u"@tester"_s, u"other"_s}));
    peer.connections[0]->close();
    ASSERT_TRUE(client.WaitShows(u"*Соединение закрыто"_s));
    EXPECT_TRUE(UsersOf(chat).isEmpty());
    EXPECT_EQ(chat.Text().count(u"*Соединение закрыто"_s), 1) << "one line for one close";
    EXPECT_EQ(chat.RichText->Hint(), ChatConnectHint) << "for when the view is emptied";

    chat.sRunConnect(peer.Address(), u"#c"_s, u"tester"_s, u"pw"_s);
    ASSERT_TRUE(WaitUntil(
        [&] { return peer.received.size() == 2 && peer.received[1].contains("IDENTIFY pw\r\n"); }));
    EXPECT_TRUE(peer.received[1].startsWith("NICK tester\r\n"));
    EXPECT_EQ(chat.Text().count(u"*Соединение установленно"_s), 2);
}

TEST(ChatServerTest, a_hostile_server_cannot_grow_the_buffer_or_draw_replies_out_of_the_client) {
    ScriptedIrcServer peer;
    ChatClient client;
    us_ChatTable &chat = *client.chat;
    chat.sRunConnect(peer.Address(), u"#c"_s, u"tester"_s, QString());
    ASSERT_TRUE(
        WaitUntil([&] { return peer.received.size() == 1 && peer.received[0].contains("JOIN"); }));
    QTcpSocket *s = peer.connections[0];
    peer.received[0].clear();

    const QByteArray endless(64 * 1024, 'x');
    for (int i = 0; i < 32; ++i)
        s->write(endless);
    ASSERT_TRUE(WaitUntil([&] {
        return s->bytesToWrite() == 0 &&
               client.state.ChatReceiveBuffer.size() == ChatModule::MaxLineLength;
    }));
    QByteArray flood;
    for (int i = 0; i < 200; ++i)
        flood += ":bob!b@h PRIVMSG tester :\x01VERSION\x01\r\n";
    s->write("\r\n" + flood + "PING :alive\r\n");
    ASSERT_TRUE(WaitUntil([&] { return peer.received[0].contains("PONG :alive\r\n"); }));
    EXPECT_EQ(peer.received[0].count("NOTICE bob :"), 1) << "one answer to the whole flood";
    EXPECT_TRUE(client.state.ChatReceiveBuffer.isEmpty());
    EXPECT_TRUE(s->state() == QAbstractSocket::ConnectedState);
}

// The client as it ships answers within two seconds. Under AddressSanitizer every allocation
// also records its stack, which makes the handling of a line several times dearer.
#ifdef __SANITIZE_ADDRESS__
constexpr int FloodDeadlineMs = 4 * 2000;
#else
constexpr int FloodDeadlineMs = 2000;
#endif

TEST(ChatServerTest, a_flood_of_joins_is_handled_as_fast_as_it_arrives) {
    ScriptedIrcServer peer;
    ChatClient client;
    us_ChatTable &chat = *client.chat;
    // The player watches the list while it fills.
    chat.resize(800, 600);
    chat.show();
    chat.sRunConnect(peer.Address(), u"#c"_s, u"tester"_s, QString());
    ASSERT_TRUE(
        WaitUntil([&] { return peer.received.size() == 1 && peer.received[0].contains("JOIN"); }));
    QTcpSocket *s = peer.connections[0];
    s->write(":irc 001 tester :hi\r\n:irc 353 tester = #c :@tester\r\n");
    ASSERT_TRUE(client.WaitUsers({u"@tester"_s}));

    constexpr int Joins = 100000;
    QByteArray flood;
    for (int i = 0; i < Joins; ++i)
        flood += ":u" + QByteArray::number(i) + "!~user@198.51.100.7 JOIN :#c\r\n";
    ASSERT_GT(flood.size(), 3000000);
    s->write(flood);
    s->write("PING :after-the-flood\r\n");
    // Two seconds for three megabytes: a list or a widget rebuilt on every line takes a
    // minute.
    ASSERT_TRUE(WaitUntil([&] { return peer.received[0].contains("PONG :after-the-flood\r\n"); },
                          FloodDeadlineMs));
    const QStringList users = UsersOf(chat);
    EXPECT_EQ(users, client.state.Users.Items()) << "the list view shows the list";
    ASSERT_EQ(users.size(), ChatUserList::MaxUsers) << "as many as a channel may have";
    EXPECT_EQ(users.mid(0, 4), QStringList({u"@tester"_s, u"u0"_s, u"u1"_s, u"u10"_s}));
    EXPECT_TRUE(chat.Text().endsWith(u"* u99999 зашел на канал #c\r\n"_s));
}
