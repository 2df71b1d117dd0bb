#pragma once

#include <QString>
#include <QtGlobal>

// The chat's fixed texts and the translation of what the player types into IRC lines.

inline const QString DefaultChatChannel = QStringLiteral("#galvorR");
// The host-name placeholder of the USER line: the same for every player, so the line tells
// nothing about the player's machine.
inline const QString ChatUserHost = QStringLiteral("galvor.client");
inline constexpr quint16 DefaultIrcPort = 6667;

struct ChatTarget {
    QString Server; // as given, possibly "host:port"
    QString Host;
    quint16 Port = DefaultIrcPort;
    QString Channel;
};

// An empty server means the default server and the default channel, whatever channel was
// given. A server may name its port as "host:port".
ChatTarget ResolveChatTarget(const QString &server, const QString &channel,
                             const QString &defaultServer);

// The lines sent once the connection opens: NICK, USER, JOIN and, only with a password, the
// IDENTIFY message to nickserv.
QString ChatGreetingText(const QString &nick, const QString &server, const QString &channel,
                         const QString &password);

// The line sent when the client closes.
QString ChatQuitText(const QString &siteUrl);

struct TypedTextAction {
    QString Send;   // the line for the server, CR LF included
    QString Header; // the style header of the echo
    QString Echo;   // the text of the echo line
};

// What the player typed: plain text goes to the channel, "/msg", "/ctcp" and any other
// "/command" as the forms below. time is "HH:MM:SS".
TypedTextAction TypedText(const QString &text, const QString &activeChannel, const QString &ownNick,
                          const QString &time);
