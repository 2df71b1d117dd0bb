#include "chat/IrcMessage.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Decoded {
    QString line;
    bool hasPrefix;
    QString prefix, nick, command;
    QStringList params;
    bool hasTrailing;
    QString trailing;
};

void ExpectDecodes(const Decoded &d) {
    const IrcMessage m = DecodeIrcLine(d.line);
    const std::string line = d.line.toStdString();
    EXPECT_EQ(m.HasPrefix, d.hasPrefix) << line;
    EXPECT_EQ(m.Prefix, d.prefix) << line;
    EXPECT_EQ(m.Nick, d.nick) << line;
    EXPECT_EQ(m.Command, d.command) << line;
    EXPECT_EQ(m.Params, d.params) << line;
    EXPECT_EQ(m.HasTrailing, d.hasTrailing) << line;
    EXPECT_EQ(m.Trailing, d.trailing) << line;
}

} // namespace

TEST(IrcDecoderTest, with_prefix_params_and_trailing_param) {
    const Decoded cases[] = {
        {u":Bob!bob@host PRIVMSG #chan :hello there"_s,
         true,
         u"Bob!bob@host"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"#chan"_s},
         true,
         u"hello there"_s},
        {u":Op!o@h KICK #c Bob :flood"_s,
         true,
         u"Op!o@h"_s,
         u"Op"_s,
         u"KICK"_s,
         {u"#c"_s, u"Bob"_s},
         true,
         u"flood"_s},
        {u":Op!o@h MODE #c +o Bobby"_s,
         true,
         u"Op!o@h"_s,
         u"Op"_s,
         u"MODE"_s,
         {u"#c"_s, u"+o"_s, u"Bobby"_s},
         false,
         {}},
        {u":irc.example NOTICE me :a :colon inside"_s,
         true,
         u"irc.example"_s,
         u"irc.example"_s,
         u"NOTICE"_s,
         {u"me"_s},
         true,
         u"a :colon inside"_s},
        // A sender's own colons are not the trailing parameter's.
        {u":Bob!b@2001:db8::1 PRIVMSG #c :from v6"_s,
         true,
         u"Bob!b@2001:db8::1"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"#c"_s},
         true,
         u"from v6"_s},
        {u":Bob!b@::1 QUIT"_s, true, u"Bob!b@::1"_s, u"Bob"_s, u"QUIT"_s, {}, false, {}},
        {u":nick!user@host:with:colons MODE #c +b *!*@fe80::1"_s,
         true,
         u"nick!user@host:with:colons"_s,
         u"nick"_s,
         u"MODE"_s,
         {u"#c"_s, u"+b"_s, u"*!*@fe80::1"_s},
         false,
         {}},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, numeric_commands_stay_as_received) {
    const Decoded cases[] = {
        {u":irc.example 001 Me :Welcome"_s,
         true,
         u"irc.example"_s,
         u"irc.example"_s,
         u"001"_s,
         {u"Me"_s},
         true,
         u"Welcome"_s},
        {u":s 353 me = #c :@Op Bob Ann"_s,
         true,
         u"s"_s,
         u"s"_s,
         u"353"_s,
         {u"me"_s, u"="_s, u"#c"_s},
         true,
         u"@Op Bob Ann"_s},
        {u":s 0000000376 me"_s, true, u"s"_s, u"s"_s, u"0000000376"_s, {u"me"_s}, false, {}},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, without_prefix_the_line_starts_at_its_command) {
    const Decoded cases[] = {
        {u"PING :irc.example.net"_s, false, {}, {}, u"PING"_s, {}, true, u"irc.example.net"_s},
        {u"PING abc"_s, false, {}, {}, u"PING"_s, {u"abc"_s}, false, {}},
        {u"PING 2001:db8::1"_s, false, {}, {}, u"PING"_s, {u"2001:db8::1"_s}, false, {}},
        {u"NOTICE AUTH :*** Looking up your hostname"_s,
         false,
         {},
         {},
         u"NOTICE"_s,
         {u"AUTH"_s},
         true,
         u"*** Looking up your hostname"_s},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, without_params_or_with_an_empty_trailing_param) {
    const Decoded cases[] = {
        {u"QUIT"_s, false, {}, {}, u"QUIT"_s, {}, false, {}},
        {u":Bob!b@h QUIT"_s, true, u"Bob!b@h"_s, u"Bob"_s, u"QUIT"_s, {}, false, {}},
        {u":Bob!b@h QUIT :"_s, true, u"Bob!b@h"_s, u"Bob"_s, u"QUIT"_s, {}, true, {}},
        {u":Bob!b@h PRIVMSG #c :"_s,
         true,
         u"Bob!b@h"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"#c"_s},
         true,
         {}},
        {u":Bob!b@h PRIVMSG #c ::"_s,
         true,
         u"Bob!b@h"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"#c"_s},
         true,
         u":"_s},
        {QString(), false, {}, {}, {}, {}, false, {}},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, every_space_separates_so_many_spaces_leave_empty_params) {
    const Decoded cases[] = {
        {u":a  PRIVMSG #c :hi"_s,
         true,
         u"a"_s,
         u"a"_s,
         QString(),
         {u"PRIVMSG"_s, u"#c"_s},
         true,
         u"hi"_s},
        {u":a MODE #c  +o   Bob"_s,
         true,
         u"a"_s,
         u"a"_s,
         u"MODE"_s,
         {u"#c"_s, QString(), u"+o"_s, QString(), QString(), u"Bob"_s},
         false,
         {}},
        {u"CMD a "_s, false, {}, {}, u"CMD"_s, {u"a"_s, QString()}, false, {}},
        {u"CMD "_s, false, {}, {}, u"CMD"_s, {QString()}, false, {}},
        {u" CMD"_s, false, {}, {}, QString(), {u"CMD"_s}, false, {}},
        {u"CMD a  :two  spaces "_s,
         false,
         {},
         {},
         u"CMD"_s,
         {u"a"_s, QString()},
         true,
         u"two  spaces "_s},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, a_line_with_only_a_prefix_has_no_command) {
    const Decoded cases[] = {
        {u":irc.example"_s, true, u"irc.example"_s, u"irc.example"_s, {}, {}, false, {}},
        {u":Bob!b@h "_s, true, u"Bob!b@h"_s, u"Bob"_s, {}, {}, false, {}},
        {u":"_s, true, {}, {}, {}, {}, false, {}},
        {u"::x CMD"_s, true, u":x"_s, u":x"_s, u"CMD"_s, {}, false, {}},
        // The word after the prefix is the command even when it looks like a trailing one.
        {u":p :x y"_s, true, u"p"_s, u"p"_s, u":x"_s, {u"y"_s}, false, {}},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}

TEST(IrcDecoderTest, an_overlong_line_loses_nothing) {
    const QString text(3000, u'x');
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << u"p%1"_s.arg(i);
    ExpectDecodes({u":Bob!b@h PRIVMSG #c :"_s + text,
                   true,
                   u"Bob!b@h"_s,
                   u"Bob"_s,
                   u"PRIVMSG"_s,
                   {u"#c"_s},
                   true,
                   text});
    ExpectDecodes(
        {u"CMD "_s + many.join(u' ') + u" :end"_s, false, {}, {}, u"CMD"_s, many, true, u"end"_s});
}

TEST(IrcDecoderTest, control_characters_are_kept_and_only_spaces_separate) {
    const Decoded cases[] = {
        {u":Bob!b@h PRIVMSG me :\u0001VERSION\u0001"_s,
         true,
         u"Bob!b@h"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"me"_s},
         true,
         u"\u0001VERSION\u0001"_s},
        {u":Bob!b@h PRIVMSG #c :\u0002bold\u0002 \u000304red"_s,
         true,
         u"Bob!b@h"_s,
         u"Bob"_s,
         u"PRIVMSG"_s,
         {u"#c"_s},
         true,
         u"\u0002bold\u0002 \u000304red"_s},
        {u"PRIV\tMSG a\rb\u0000c"_s, false, {}, {}, u"PRIV\tMSG"_s, {u"a\rb\u0000c"_s}, false, {}},
    };
    for (const Decoded &d : cases)
        ExpectDecodes(d);
}
