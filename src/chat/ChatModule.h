#pragma once

#include "chat/IrcMessage.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class ChatPanelCalls;
class Clock;
struct ChatState;

// The style header of a chat line: a code-1 marker, the text colour, the style bits (bit 0
// bold, bit 1 underline, bit 2 italic) and the background colour of the line's band, each one
// character whose code is the value.
QString ChatStyleHeader(int red, int green, int blue, int bits, int backRed, int backGreen,
                        int backBlue);

namespace ChatStyle {
inline const QString Red = ChatStyleHeader(255, 0, 0, 1, 255, 255, 255);
inline const QString Blue = ChatStyleHeader(0, 0, 127, 0, 255, 255, 255);
inline const QString DarkBlueBold = ChatStyleHeader(0, 0, 127, 1, 255, 255, 255);
inline const QString None;
} // namespace ChatStyle

// What the chat view shows while it holds no line and the chat is not connected: how to
// connect, in grey.
inline const QString ChatConnectHint =
    ChatStyleHeader(112, 112, 112, 0, 255, 255, 255) +
    QStringLiteral("Гипер связь не подключена: меню «Гипер связь» → «Подключить Гипер Связь»");

inline const QString ChatLineBreak = QStringLiteral("\r\n");
inline constexpr QChar CtcpMarker = QChar(1);

// Where the first CR LF at or after from begins; -1 when there is none. Faster than a search
// for the two-character text, on every line of a flood.
qsizetype FindLineBreak(QStringView text, qsizetype from = 0);

// "Torvek's Galvor Client " and the program's version, each number without leading zeros.
QString ClientVersionText();
// The text from the n-th separator-delimited field on; a missing separator keeps the rest.
QString SkipFields(const QString &text, int n, QChar separator);
// The text without the characters of codes 0 to 31 (IRC colour and format codes, breaks).
QString WithoutControlCharacters(const QString &text);

// The client side of the IRC line protocol: cuts the arriving text into lines, answers the
// server's keep-alive and the client-to-client queries, keeps the own nick, turns each event
// into a chat line and keeps the panel's user list in step. What it keeps lives in the
// chat's state; the panel sends, shows and keeps the list.
class ChatModule {
public:
    // A line longer than this is cut there: what arrives past it up to the line's end is
    // dropped, so a server that never ends a line cannot grow the buffer. Sixteen times the
    // 512 bytes an IRC line may have.
    static constexpr qsizetype MaxLineLength = 8192;
    // Client-to-client queries are answered at most once in this many milliseconds in all,
    // so a flood of queries cannot make the client flood the server and be thrown out.
    static constexpr qint64 CtcpReplyInterval = 1000;

    // monotonicMs is a steady millisecond count for the reply limit; by default the
    // system's steady clock.
    ChatModule(ChatState &state, ChatPanelCalls &panel, const Clock &clock,
               std::function<qint64()> monotonicMs = {});

    void ReceiveChatData(const QString &text);
    void HandleIrcLine(const QString &line);
    void AddChatLine(const QString &header, const QString &text);

    // A new connection starts a new stream: what was left of the old one's last line goes.
    void ClearReceiveBuffer();

    // Told of every line said to a channel or to the client (sender, target, text), after
    // it was shown; null: nobody listens.
    std::function<void(const QString &, const QString &, const QString &)> MessageSaid;

    // "HH:MM:SS" of the clock's local time.
    QString TimeText() const;

private:
    struct Event;
    using Handler = void (ChatModule::*)(const Event &);
    static Handler HandlerFor(const QString &cmd);

    void AppendPiece(QStringView piece);
    void CompleteLine();

    void Welcome(const Event &e);
    void Auth(const Event &e);
    void Join(const Event &e);
    void Part(const Event &e);
    void Kick(const Event &e);
    void Quit(const Event &e);
    void Names(const Event &e);
    void Privmsg(const Event &e);
    void Notice(const Event &e);
    void Nick(const Event &e);
    void Mode(const Event &e);
    void Topic(const Event &e);
    void Ignore(const Event &e);
    void Other(const Event &e);

    void Reply(const QString &nick, const QString &body);
    bool IsMe(const QString &nick) const;

    ChatState &m_state;
    ChatPanelCalls &m_panel;
    const Clock &m_clock;
    std::function<qint64()> m_monotonicMs;
};
