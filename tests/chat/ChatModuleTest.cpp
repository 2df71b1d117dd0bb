#include "chat/ChatModule.h"

#include "base/AppInfo.h"
#include "chat/ChatState.h"

#include "ChatFakes.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Ctcp = QString(QChar(1));

struct ChatModuleFixture : ::testing::Test {
    FakeClock clock; // 10:00:00 on 12-15-2026
    ChatState state;
    FakeChatPanel panel{state};
    qint64 ms = 5000;
    ChatModule module{state, panel, clock, [this] {
                          return ms;
                      }};

    void Receive(const QString &text) { module.ReceiveChatData(text); }
    void Line(const QString &line) { module.HandleIrcLine(line); }
};

using ChatModuleTest = ChatModuleFixture;

} // namespace

TEST(ChatModuleHelpers, cut_prefixes_and_fields) {
    EXPECT_EQ(NickOf(u"Bob!bob@host"_s), u"Bob"_s);
    EXPECT_EQ(NickOf(u"irc.example"_s), u"irc.example"_s);
    EXPECT_EQ(SkipFields(u"a b c d"_s, 3, u' '), u"c d"_s);
    EXPECT_EQ(SkipFields(u"a b"_s, 3, u' '), u"b"_s);
    EXPECT_EQ(SkipFields(u"a b"_s, 1, u' '), u"a b"_s);
    EXPECT_EQ(ClientVersionText(), u"Torvek's Galvor Client "_s + AppVersion);
}

TEST_F(ChatModuleTest, every_split_of_two_lines_handles_each_line_once_when_it_ends) {
    const QString text = u"PING :one\r\nPING :two\r\n"_s;
    for (int a = 0; a <= text.size(); ++a) {
        for (int b = a; b <= text.size(); ++b) {
            ChatState st;
            FakeChatPanel p{st};
            ChatModule m(st, p, clock, [] { return qint64(0); });
            m.ReceiveChatData(text.left(a));
            const qsizetype done = p.Sent.size();
            m.ReceiveChatData(text.mid(a, b - a));
            m.ReceiveChatData(text.mid(b));
            ASSERT_EQ(p.Sent, QStringList({u"PONG :one\r\n"_s, u"PONG :two\r\n"_s}))
                << "cut at " << a << " and " << b;
            EXPECT_EQ(done, a >= 22   ? 2
                            : a >= 11 ? 1
                                      : 0)
                << "a line is handled only once its CR LF is in";
            EXPECT_TRUE(st.ChatReceiveBuffer.isEmpty());
        }
    }
}

TEST_F(ChatModuleTest, keeps_an_unended_line_and_skips_empty_ones) {
    Receive(u"\r\n\r\nPING :a\r\n\r\nPING :b"_s);
    EXPECT_EQ(panel.Sent, QStringList({u"PONG :a\r\n"_s}));
    EXPECT_EQ(state.ChatReceiveBuffer, u"PING :b"_s);
    EXPECT_TRUE(panel.Lines().isEmpty());
}

TEST_F(ChatModuleTest, answers_the_keep_alive_with_the_servers_token) {
    const struct {
        QString line, pong;
    } cases[] = {
        {u"PING :abc"_s, u"PONG :abc\r\n"_s},
        {u"PING abc"_s, u"PONG :abc\r\n"_s},
        {u"PING :irc.example.net"_s, u"PONG :irc.example.net\r\n"_s},
        {u"PING 2001:db8::1"_s, u"PONG :2001:db8::1\r\n"_s},
    };
    for (const auto &c : cases) {
        panel.Sent.clear();
        Line(c.line);
        EXPECT_EQ(panel.Sent, QStringList({c.pong})) << c.line.toStdString();
    }
    Line(u"ping :abc"_s);
    EXPECT_EQ(panel.Sent.size(), 1) << "PING is case-sensitive; a lower-case one is shown";
}

TEST_F(ChatModuleTest, turns_each_server_event_into_its_line) {
    Line(u":irc.example 001 Me :Welcome to the network"_s);
    EXPECT_EQ(state.ChatOwnNick, u"Me"_s);
    const QString red = ChatStyle::Red, blue = ChatStyle::Blue;
    const struct {
        QString line, shown;
    } cases[] = {
        {u":irc.example 001 Me :Welcome"_s, {}},
        {u"NOTICE AUTH :*** Looking up your hostname"_s, blue + u"*** Looking up your hostname"_s},
        {u":me!u@h JOIN :#c"_s, red + u"* Вы вошли на канал #c"_s},
        {u":Bob!b@h JOIN :#c"_s, red + u"* Bob зашел на канал #c"_s},
        {u":Bob!b@h PART #c :bye"_s, red + u"* Bob покинул канал #c"_s},
        {u":Me!u@h PART #c"_s, red + u"* Вы покинули канал #c"_s},
        {u":Op!o@h KICK #c Bob :flood"_s,
         red + u"* Bob удален с канала #c пользователем Op по причине: flood"_s},
        {u":Op!o@h KICK #c me :flood"_s, red + u"* Op удалил вас с канала #c по причине: flood"_s},
        {u":Bob!b@h QUIT :Client exited"_s, red + u"* Bob отключился от сервера: Client exited"_s},
        {u":Me!u@h QUIT :gone"_s, red + u"* Вы отключились от сервера"_s},
        {u":irc.example 353 Me = #c :@Op Bob Ann"_s,
         red + u"* Список пользователей канала #c :@Op Bob Ann"_s},
        {u":Bob!bob PRIVMSG #chan :hi"_s, u"[10:00:00] <Bob:#chan> hi"_s},
        {u":Bob!bob PRIVMSG me :psst"_s, red + u"[10:00:00] Приват: <Bob> psst"_s},
        {u":Bob!b@2001:db8::1 PRIVMSG #c :from v6"_s, u"[10:00:00] <Bob:#c> from v6"_s},
        {u":Bob!b@h NOTICE Me :note"_s, blue + u"[10:00:00] -Bob- note"_s},
        {u":Bob!b@h NOTICE #c :all"_s, blue + u"[10:00:00] -Bob:#c- all"_s},
        {u":Bob!b@h NOTICE Me :\u0001VERSION mIRC 6\u0001"_s,
         red + u"[10:00:00] -> [Bob VERSION reply]: mIRC 6"_s},
        {u":Bob!b@h NICK :Bobby"_s, blue + u"[10:00:00] * Bob сменил свой ник на Bobby"_s},
        {u":Op!o@h MODE #c +o Bobby"_s, red + u"* Op установил статус для #c +o Bobby"_s},
        {u":irc.example 332 Me #c :Topic here"_s, red + u"Topic here"_s},
        {u":irc.example 002 Me :Your host"_s, {}},
        {u":irc.example 251 Me :There are 2 users"_s, {}},
        {u":irc.example 366 Me #c :End of NAMES list"_s, {}},
        {u":irc.example 372 Me :- motd"_s, {}},
        {u":irc.example 376 Me :End of MOTD"_s, {}},
        {u":irc.example 433 * Me :Nickname already in use"_s,
         blue + u"**** Me :Nickname already in use"_s},
        {u":Bob!b@h PRIVMSG #c :\u0002bold\u0002 \u000304red\u0003 \u001Funder"_s,
         u"[10:00:00] <Bob:#c> bold 04red under"_s},
    };
    for (const auto &c : cases) {
        const qsizetype before = panel.Lines().size();
        Line(c.line);
        if (c.shown.isEmpty()) {
            EXPECT_EQ(panel.Lines().size(), before) << c.line.toStdString();
        } else {
            ASSERT_EQ(panel.Lines().size(), before + 1) << c.line.toStdString();
            EXPECT_EQ(panel.Lines().last(), c.shown) << c.line.toStdString();
        }
    }
    EXPECT_TRUE(panel.Sent.isEmpty());
}

TEST_F(ChatModuleTest, keeps_the_user_list_in_step) {
    Line(u":s 001 me :hi"_s);
    Line(u":me!u@h JOIN :#c"_s);
    EXPECT_TRUE(state.Users.Items().isEmpty()) << "the own join leaves the list alone";
    Line(u":s 353 me = #c :old1 old2"_s);
    Line(u":s 353 me = #c :@me Bob Ann"_s);
    EXPECT_EQ(state.Users.Items(), QStringList({u"@me"_s, u"Ann"_s, u"Bob"_s}));
    Line(u":me!u@h MODE #c +o Bob"_s);
    EXPECT_EQ(state.Users.Items(), QStringList({u"@Bob"_s, u"@me"_s, u"Ann"_s}));
    Line(u":me!u@h MODE #c +ov Ann Bob"_s);
    EXPECT_EQ(state.Users.Items(), QStringList({u"@Bob"_s, u"@me"_s, u"Ann"_s}))
        << "a combined mode is not split";
    Line(u":Bob!b@h NICK :Robert"_s);
    Line(u":Carl!c@h JOIN :#c"_s);
    Line(u":Ann!a@h PART #c"_s);
    EXPECT_EQ(state.Users.Items(), QStringList({u"@me"_s, u"@Robert"_s, u"Carl"_s}));
    Line(u":Op!o@h KICK #c carl :out"_s);
    Line(u":Robert!b@h QUIT :bye"_s);
    EXPECT_EQ(state.Users.Items(), QStringList({u"@me"_s}));
    Line(u":me!u@h NICK :me2"_s);
    EXPECT_EQ(state.ChatOwnNick, u"me2"_s);
    Line(u":Op!o@h KICK #c ME2 :out"_s);
    EXPECT_TRUE(state.Users.Items().isEmpty()) << "being kicked empties the list";
}

TEST_F(ChatModuleTest, answers_the_four_queries_in_any_case) {
    const QString version = Ctcp + u"VERSION "_s + ClientVersionText() + Ctcp;
    const struct {
        QString query, reply;
    } cases[] = {
        {u"VERSION"_s, version},
        {u"version"_s, version},
        {u"TIME"_s, Ctcp + u"TIME 10:00:00 12-15-2026"_s + Ctcp},
        {u"PING 42"_s, Ctcp + u"PING 42"_s + Ctcp},
        {u"ping"_s, Ctcp + u"PING ping"_s + Ctcp},
        {u"PING 1\rQUIT"_s, Ctcp + u"PING 1QUIT"_s + Ctcp},
        {u"finger me"_s,
         Ctcp + u"FINGER Не тыч свой Finger куда попало а то откушу. Это клиент для игры Галвор"_s +
             Ctcp},
        {u"CLIENTINFO"_s, {}},
        {u"VERSION please"_s, {}},
    };
    for (const auto &c : cases) {
        ChatState st;
        FakeChatPanel p{st};
        ChatModule m(st, p, clock, [] { return qint64(0); });
        m.ReceiveChatData(u":Bob!b@h PRIVMSG me :"_s + Ctcp + c.query + Ctcp + u"\r\n"_s);
        ASSERT_EQ(p.Lines().size(), 1);
        EXPECT_EQ(p.Lines().first(),
                  ChatStyle::Red + u"[10:00:00] -> [Bob] "_s + WithoutControlCharacters(c.query));
        if (c.reply.isEmpty())
            EXPECT_TRUE(p.Sent.isEmpty()) << c.query.toStdString();
        else
            EXPECT_EQ(p.Sent, QStringList({u"NOTICE Bob :"_s + c.reply + u"\r\n"_s}))
                << c.query.toStdString();
    }
}

TEST_F(ChatModuleTest, a_flood_of_queries_gets_one_answer_a_second) {
    const QString query = u":Bob!b@h PRIVMSG me :"_s + Ctcp + u"VERSION"_s + Ctcp + u"\r\n"_s;
    Receive(query.repeated(50));
    EXPECT_EQ(panel.Sent.size(), 1);
    EXPECT_EQ(panel.Lines().size(), 50) << "every query is still shown";
    ms += 999;
    Receive(query);
    EXPECT_EQ(panel.Sent.size(), 1);
    ms += 1;
    Receive(query.repeated(5));
    EXPECT_EQ(panel.Sent.size(), 2);
    Receive(u"PING :still\r\n"_s);
    EXPECT_EQ(panel.Sent.last(), u"PONG :still\r\n"_s) << "the keep-alive is never held back";
}

TEST_F(ChatModuleTest, a_line_that_fails_is_dropped_and_the_arrival_goes_on) {
    Receive(u":Bob!b@h PRIVMSG me :\u0001\r\n:Bob!b@h NOTICE me :\u0001\r\nPING :x\r\n"_s);
    EXPECT_EQ(panel.Sent, QStringList({u"PONG :x\r\n"_s}));
    EXPECT_TRUE(panel.Lines().isEmpty());
    EXPECT_TRUE(state.ChatReceiveBuffer.isEmpty());
}

TEST_F(ChatModuleTest, a_line_that_never_ends_is_cut_at_the_limit) {
    const QString head = u":Bob!b@h PRIVMSG #c :"_s;
    Receive(head);
    for (int i = 0; i < 200; ++i)
        Receive(QString(1000, u'x'));
    EXPECT_EQ(state.ChatReceiveBuffer.size(), ChatModule::MaxLineLength);
    // The line's CR LF arrives split across two pieces, past the limit.
    Receive(u"yyy\r"_s);
    Receive(u"\nPING :after\r\n"_s);
    EXPECT_EQ(panel.Sent, QStringList({u"PONG :after\r\n"_s}));
    ASSERT_EQ(panel.Lines().size(), 1);
    const QString shown =
        u"[10:00:00] <Bob:#c> "_s + QString(ChatModule::MaxLineLength - head.size(), u'x');
    EXPECT_EQ(panel.Lines().first(), shown);
    EXPECT_TRUE(state.ChatReceiveBuffer.isEmpty());
}

TEST_F(ChatModuleTest, a_new_connection_drops_the_old_streams_unended_line) {
    Receive(u":Bob!b@h PRIVMSG #c :cut off"_s);
    module.ClearReceiveBuffer();
    Receive(u"PING :new\r\n"_s);
    EXPECT_EQ(panel.Sent, QStringList({u"PONG :new\r\n"_s}));
    EXPECT_TRUE(panel.Lines().isEmpty());
}

TEST_F(ChatModuleTest, lines_said_reach_the_listener_and_queries_do_not) {
    state.ChatOwnNick = u"me"_s;
    QStringList said;
    module.MessageSaid = [&said](const QString &nick, const QString &target, const QString &text) {
        said << nick + u'>' + target + u':' + text;
    };
    Line(u":Bob!bob PRIVMSG #chan :hi me"_s);
    Line(u":Bob!bob PRIVMSG me :psst"_s);
    Line(u":Bob!bob PRIVMSG me :\u0001VERSION\u0001"_s);
    Line(u":Bob!bob NOTICE me :note"_s);
    EXPECT_EQ(said, (QStringList{u"Bob>#chan:hi me"_s, u"Bob>me:psst"_s}));
}
