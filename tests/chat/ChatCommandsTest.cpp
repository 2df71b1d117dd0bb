#include "chat/ChatCommands.h"

#include "chat/ChatModule.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ChatCommandsTest, an_empty_server_means_the_default_server_and_channel) {
    const struct {
        QString server, channel;
        QString host;
        quint16 port;
        QString joined;
    } cases[] = {
        {QString(), u"#galvor"_s, u"irc.default"_s, 6667, u"#galvorR"_s},
        {u"irc.game"_s, u"#galvor"_s, u"irc.game"_s, 6667, u"#galvor"_s},
        {u"127.0.0.1:6690"_s, u"#x"_s, u"127.0.0.1"_s, 6690, u"#x"_s},
        {u"irc.game:notaport"_s, u"#x"_s, u"irc.game:notaport"_s, 6667, u"#x"_s},
        {u"irc.game:70000"_s, u"#x"_s, u"irc.game:70000"_s, 6667, u"#x"_s},
        {u"::1"_s, u"#x"_s, u"::1"_s, 6667, u"#x"_s},
    };
    for (const auto &c : cases) {
        const ChatTarget t = ResolveChatTarget(c.server, c.channel, u"irc.default"_s);
        EXPECT_EQ(t.Host, c.host) << c.server.toStdString();
        EXPECT_EQ(t.Port, c.port) << c.server.toStdString();
        EXPECT_EQ(t.Channel, c.joined) << c.server.toStdString();
    }
}

TEST(ChatCommandsTest, the_greeting_identifies_only_with_a_password) {
    const QString base = u"NICK Ann\r\nUSER GlvClient \""_s + ChatUserHost +
                         u"\" \"irc.game\" :"_s + ClientVersionText() + u"\r\nJOIN #galvor\r\n"_s;
    EXPECT_EQ(ChatGreetingText(u"Ann"_s, u"irc.game"_s, u"#galvor"_s, QString()), base);
    EXPECT_EQ(ChatGreetingText(u"Ann"_s, u"irc.game"_s, u"#galvor"_s, u"s3cret"_s),
              base + u"PRIVMSG nickserv :IDENTIFY s3cret\r\n"_s);
    EXPECT_EQ(ChatQuitText(u"http://site"_s),
              u"QUIT :"_s + ClientVersionText() + u" ( http://site )\r\n"_s);
}

TEST(ChatCommandsTest, typed_text_becomes_its_line_and_its_echo) {
    const QString c1 = QString(QChar(1));
    const struct {
        QString typed, send, header, echo;
    } cases[] = {
        {u"  hello  "_s, u"PRIVMSG #c :hello\r\n"_s, {}, u"[10:00:00] <me> hello"_s},
        {QString(), u"PRIVMSG #c :\r\n"_s, {}, u"[10:00:00] <me> "_s},
        {u"a\u0003\u0002b\r\n"_s, u"PRIVMSG #c :ab\r\n"_s, {}, u"[10:00:00] <me> ab"_s},
        {u"/msg bob hello there"_s, u"PRIVMSG BOB :hello there\r\n"_s, ChatStyle::DarkBlueBold,
         u"[10:00:00] *bob* hello there"_s},
        {u"/MSG bob"_s, u"PRIVMSG BOB :\r\n"_s, ChatStyle::DarkBlueBold, u"[10:00:00] *bob* "_s},
        {u"/ctcp bob version"_s, u"PRIVMSG BOB :"_s + c1 + u"version"_s + c1 + u"\r\n"_s,
         ChatStyle::Red, u"[10:00:00] [bob] version"_s},
        {u"/join #other"_s, u"join #other\r\n"_s, ChatStyle::Red, u"[join #other]"_s},
        {u"/mode #c +o Bob"_s, u"mode #c +o Bob\r\n"_s, ChatStyle::Red, u"[mode #c +o Bob]"_s},
    };
    for (const auto &c : cases) {
        const TypedTextAction a = TypedText(c.typed, u"#c"_s, u"me"_s, u"10:00:00"_s);
        EXPECT_EQ(a.Send, c.send) << c.typed.toStdString();
        EXPECT_EQ(a.Header, c.header) << c.typed.toStdString();
        EXPECT_EQ(a.Echo, c.echo) << c.typed.toStdString();
    }
}
