#include "chat/ChatCommands.h"

#include "chat/ChatModule.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

ChatTarget ResolveChatTarget(const QString &server, const QString &channel,
                             const QString &defaultServer) {
    ChatTarget target;
    if (server.isEmpty()) {
        target.Server = defaultServer;
        target.Channel = DefaultChatChannel;
    } else {
        target.Server = server;
        target.Channel = channel;
    }
    target.Host = target.Server;
    const qsizetype colon = target.Server.lastIndexOf(u':');
    // Only one colon names a port; an IPv6 address has several.
    if (colon > 0 && target.Server.indexOf(u':') == colon) {
        bool ok = false;
        const uint port = target.Server.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            target.Host = target.Server.left(colon);
            target.Port = quint16(port);
        }
    }
    return target;
}

QString ChatGreetingText(const QString &nick, const QString &server, const QString &channel,
                         const QString &password) {
    QString greeting = u"NICK "_s + nick + ChatLineBreak + u"USER GlvClient \""_s + ChatUserHost +
                       u"\" \""_s + server + u"\" :"_s + ClientVersionText() + ChatLineBreak +
                       u"JOIN "_s + channel + ChatLineBreak;
    if (!password.isEmpty())
        greeting += u"PRIVMSG nickserv :IDENTIFY "_s + password + ChatLineBreak;
    return greeting;
}

QString ChatQuitText(const QString &siteUrl) {
    return u"QUIT :"_s + ClientVersionText() + u" ( "_s + siteUrl + u" )"_s + ChatLineBreak;
}

TypedTextAction TypedText(const QString &typed, const QString &activeChannel,
                          const QString &ownNick, const QString &time) {
    const QString text = WithoutControlCharacters(typed.trimmed());
    const QString stamp = u"["_s + time + u"] "_s;
    if (!text.startsWith(u'/'))
        return {u"PRIVMSG "_s + activeChannel + u" :"_s + text + ChatLineBreak, ChatStyle::None,
                stamp + u"<"_s + ownNick + u"> "_s + text};
    const QString command = text.mid(1);
    const QStringList words = command.split(u' ');
    const QString verb = words.value(0).toUpper();
    const QString to = words.value(1);
    // Without a third word there is no text: the nick alone is not the message.
    const QString rest = words.size() < 3 ? QString() : SkipFields(command, 3, u' ');
    if (verb == u"MSG"_s)
        return {u"PRIVMSG "_s + to.toUpper() + u" :"_s + rest + ChatLineBreak,
                ChatStyle::DarkBlueBold, stamp + u"*"_s + to + u"* "_s + rest};
    if (verb == u"CTCP"_s)
        return {u"PRIVMSG "_s + to.toUpper() + u" :"_s + CtcpMarker + rest + CtcpMarker +
                    ChatLineBreak,
                ChatStyle::Red, stamp + u"["_s + to + u"] "_s + rest};
    return {command + ChatLineBreak, ChatStyle::Red, u"["_s + command + u"]"_s};
}
