#include "chat/IrcMessage.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// A decoded line written out: "<prefix|nick> {command} [param][param] :trailing", the prefix
// only when there was one, the trailing part only when there was one.
QString Written(const IrcMessage &m) {
    QString text;
    if (m.HasPrefix)
        text += u"<"_s + m.Prefix + u"|"_s + m.Nick + u"> "_s;
    else
        EXPECT_TRUE(m.Prefix.isEmpty() && m.Nick.isEmpty());
    text += u"{"_s + m.Command + u"}"_s;
    if (!m.Params.isEmpty())
        text += u" ["_s + m.Params.join(u"]["_s) + u"]"_s;
    if (m.HasTrailing)
        text += u" :"_s + m.Trailing;
    else
        EXPECT_TRUE(m.Trailing.isEmpty());
    return text;
}

struct Case {
    QString line, written;
};

void ExpectDecoded(std::initializer_list<Case> cases) {
    for (const Case &c : cases)
        EXPECT_EQ(Written(DecodeIrcLine(c.line)), c.written) << c.line.toStdString();
}

} // namespace

TEST(IrcDecoderTest, with_prefix_params_and_trailing_param) {
    ExpectDecoded({
        {u":Bob!bob@host PRIVMSG #chan :hello there"_s,
         u"<Bob!bob@host|Bob> {PRIVMSG} [#chan] :hello there"_s},
        {u":Op!o@h KICK #c Bob :flood"_s, u"<Op!o@h|Op> {KICK} [#c][Bob] :flood"_s},
        {u":Op!o@h MODE #c +o Bobby"_s, u"<Op!o@h|Op> {MODE} [#c][+o][Bobby]"_s},
        {u":irc.example NOTICE me :a :colon inside"_s,
         u"<irc.example|irc.example> {NOTICE} [me] :a :colon inside"_s},
    });
}

TEST(IrcDecoderTest, a_senders_own_colons_are_not_the_trailing_param) {
    ExpectDecoded({
        {u":Bob!b@2001:db8::1 PRIVMSG #c :from v6"_s,
         u"<Bob!b@2001:db8::1|Bob> {PRIVMSG} [#c] :from v6"_s},
        {u":Bob!b@::1 QUIT"_s, u"<Bob!b@::1|Bob> {QUIT}"_s},
        {u":irc.example MODE #c +b *!*@fe80::1"_s,
         u"<irc.example|irc.example> {MODE} [#c][+b][*!*@fe80::1]"_s},
    });
}

TEST(IrcDecoderTest, numeric_commands_stay_as_received) {
    ExpectDecoded({
        {u":irc.example 001 Me :Welcome"_s, u"<irc.example|irc.example> {001} [Me] :Welcome"_s},
        {u":s 353 me = #c :@Op Bob Ann"_s, u"<s|s> {353} [me][=][#c] :@Op Bob Ann"_s},
        {u":s 0000000376 me"_s, u"<s|s> {0000000376} [me]"_s},
    });
}

TEST(IrcDecoderTest, without_prefix_the_line_starts_at_its_command) {
    ExpectDecoded({
        {u"PING :irc.example.net"_s, u"{PING} :irc.example.net"_s},
        {u"PING abc"_s, u"{PING} [abc]"_s},
        {u"PING 2001:db8::1"_s, u"{PING} [2001:db8::1]"_s},
        {u"NOTICE AUTH :*** Looking up your hostname"_s,
         u"{NOTICE} [AUTH] :*** Looking up your hostname"_s},
    });
}

TEST(IrcDecoderTest, without_params_or_with_an_empty_trailing_param) {
    ExpectDecoded({
        {u"QUIT"_s, u"{QUIT}"_s},
        {u":Bob!b@h QUIT"_s, u"<Bob!b@h|Bob> {QUIT}"_s},
        {u":Bob!b@h QUIT :"_s, u"<Bob!b@h|Bob> {QUIT} :"_s},
        {u":Bob!b@h PRIVMSG #c :"_s, u"<Bob!b@h|Bob> {PRIVMSG} [#c] :"_s},
        {u":Bob!b@h PRIVMSG #c ::"_s, u"<Bob!b@h|Bob> {PRIVMSG} [#c] ::"_s},
        {QString(), u"{}"_s},
    });
}

TEST(IrcDecoderTest, every_space_separates_so_many_spaces_leave_empty_params) {
    ExpectDecoded({
        {u":a  PRIVMSG #c :hi"_s, u"<a|a> {} [PRIVMSG][#c] :hi"_s},
        {u":a MODE #c  +o   Bob"_s, u"<a|a> {MODE} [#c][][+o][][][Bob]"_s},
        {u"CMD a "_s, u"{CMD} [a][]"_s},
        {u"CMD "_s, u"{CMD} []"_s},
        {u" CMD"_s, u"{} [CMD]"_s},
        {u"CMD a  :two  spaces "_s, u"{CMD} [a][] :two  spaces "_s},
    });
}

TEST(IrcDecoderTest, a_line_with_only_a_prefix_has_no_command) {
    ExpectDecoded({
        {u":irc.example"_s, u"<irc.example|irc.example> {}"_s},
        {u":Bob!b@h "_s, u"<Bob!b@h|Bob> {}"_s},
        {u":"_s, u"<|> {}"_s},
        {u"::x CMD"_s, u"<:x|:x> {CMD}"_s},
        // The word after the prefix is the command even when it looks like a trailing one.
        {u":p :x y"_s, u"<p|p> {:x} [y]"_s},
    });
}

TEST(IrcDecoderTest, an_overlong_line_loses_nothing) {
    const QString text(3000, u'x');
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << u"p%1"_s.arg(i);
    ExpectDecoded({
        {u":Bob!b@h PRIVMSG #c :"_s + text, u"<Bob!b@h|Bob> {PRIVMSG} [#c] :"_s + text},
        {u"CMD "_s + many.join(u' ') + u" :end"_s, u"{CMD} ["_s + many.join(u"]["_s) + u"] :end"_s},
    });
}

TEST(IrcDecoderTest, control_characters_are_kept_and_only_spaces_separate) {
    ExpectDecoded({
        {u":Bob!b@h PRIVMSG me :\u0001VERSION\u0001"_s,
         u"<Bob!b@h|Bob> {PRIVMSG} [me] :\u0001VERSION\u0001"_s},
        {u":Bob!b@h PRIVMSG #c :\u0002bold\u0002 \u000304red"_s,
         u"<Bob!b@h|Bob> {PRIVMSG} [#c] :\u0002bold\u0002 \u000304red"_s},
        {u"PRIV\tMSG a\rb\u0000c"_s, u"{PRIV\tMSG} [a\rb\u0000c]"_s},
    });
}
