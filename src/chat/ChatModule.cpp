#include "chat/ChatModule.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "chat/ChatPanelCalls.h"

#include <QStringList>
#include <QVersionNumber>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

// The numeric value of a reply code such as "001"; -1 for a word.
int NumericCommand(const QString &cmd) {
    if (cmd.isEmpty() || cmd.size() > 9)
        return -1;
    for (QChar c : cmd)
        if (c < u'0' || c > u'9')
            return -1;
    return cmd.toInt();
}

// The text after the trailing parameter's ":". A prefix may hold colons of its own (an IPv6
// host), so the search starts after it; a line without a ":" is its own trail.
QString TrailOf(const QString &line) {
    qsizetype from = 1;
    if (line.startsWith(u':')) {
        from = line.indexOf(u' ');
        if (from < 0)
            return line;
    }
    const qsizetype colon = line.indexOf(u':', from);
    return colon < 0 ? line : line.mid(colon + 1);
}

bool IsCtcp(const QString &trail) {
    return trail.startsWith(CtcpMarker) && trail.endsWith(CtcpMarker);
}

// The first word of a query and the text after its first space (the whole query without one).
QString FirstWord(const QString &q) {
    const qsizetype space = q.indexOf(u' ');
    return space < 0 ? q : q.left(space);
}
QString AfterFirstSpace(const QString &q) {
    const qsizetype space = q.indexOf(u' ');
    return space < 0 ? q : q.mid(space + 1);
}

qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

QString ChatStyleHeader(int red, int green, int blue, int bits, int backRed, int backGreen,
                        int backBlue) {
    QString header;
    header.reserve(8);
    for (int v : {1, red, green, blue, bits, backRed, backGreen, backBlue})
        header += QChar(char16_t(v & 0xFF));
    return header;
}

QString NickOf(const QString &prefix) {
    const qsizetype bang = prefix.indexOf(u'!');
    return bang < 0 ? prefix : prefix.left(bang);
}

QString ClientVersionText() {
    const QVersionNumber v = QVersionNumber::fromString(AppVersion);
    return u"Torvek's Galvor Client %1.%2.%3"_s.arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

QString SkipFields(const QString &text, int n, QChar separator) {
    QStringView rest(text);
    for (int i = 1; i < n; ++i) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0)
            break;
        rest = rest.mid(at + 1);
    }
    return rest.toString();
}

QString WithoutControlCharacters(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() > 31)
            out += c;
    return out;
}

ChatModule::ChatModule(ChatPanelCalls &panel, const Clock &clock,
                       std::function<qint64()> monotonicMs)
    : m_panel(panel), m_clock(clock),
      m_monotonicMs(monotonicMs ? std::move(monotonicMs) : std::function<qint64()>(SteadyMs)) {}

QString ChatModule::TimeText() const {
    return m_clock.LocalDateTime().time().toString(u"HH:mm:ss"_s);
}

void ChatModule::ClearReceiveBuffer() {
    m_buffer.clear();
    m_overflow = false;
    m_lastWasCr = false;
}

void ChatModule::AppendPiece(QStringView piece) {
    if (m_overflow || piece.isEmpty())
        return;
    const qsizetype room = MaxLineLength - m_buffer.size();
    if (piece.size() <= room) {
        m_buffer += piece;
    } else {
        m_buffer += piece.left(room);
        m_overflow = true;
    }
}

void ChatModule::CompleteLine() {
    const QString line = m_buffer;
    m_buffer.clear();
    m_overflow = false;
    if (line.isEmpty())
        return;
    // One bad line must not cost the rest of the arrival.
    try {
        HandleIrcLine(line);
    } catch (...) {
    }
}

void ChatModule::ReceiveChatData(const QString &text) {
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    if (m_lastWasCr && text.front() == u'\n') {
        // The CR LF was split between two arrivals; the CR is still in the buffer unless it
        // fell past the limit.
        if (!m_overflow && m_buffer.endsWith(u'\r'))
            m_buffer.chop(1);
        CompleteLine();
        start = 1;
    }
    for (;;) {
        const qsizetype end = text.indexOf(ChatLineBreak, start);
        if (end < 0) {
            AppendPiece(QStringView(text).mid(start));
            break;
        }
        AppendPiece(QStringView(text).mid(start, end - start));
        CompleteLine();
        start = end + 2;
    }
    m_lastWasCr = text.endsWith(u'\r');
}

bool ChatModule::IsMe(const QString &nick) const {
    return nick.compare(ChatOwnNick, Qt::CaseInsensitive) == 0;
}

void ChatModule::AddChatLine(const QString &header, const QString &text) {
    m_panel.AppendChatText(header + WithoutControlCharacters(text) + ChatLineBreak);
}

void ChatModule::HandleIrcLine(const QString &line) {
    const QStringList words = line.split(u' ');
    const auto word = [&words](int n) {
        return n <= words.size() ? words.at(n - 1) : QString();
    };
    QString w1 = word(1);
    if (w1.startsWith(u':'))
        w1.remove(0, 1);
    const QString cmd = word(2);
    const QString w3 = word(3);
    const QString w4 = word(4);
    const QString w5 = word(5);
    const QString trail = TrailOf(line);
    const QString nick = NickOf(w1);

    if (w1 == u"PING"_s) {
        // The keep-alive must come back with the server's own token, with or without a colon.
        const QString token = line.contains(u':') ? trail : SkipFields(line, 2, u' ');
        m_panel.sSendTextToServer(u"PONG :"_s + WithoutControlCharacters(token) + ChatLineBreak);
        return;
    }

    const QString up = cmd.toUpper();
    const int number = NumericCommand(cmd);
    if (number == 1) {
        ChatOwnNick = w3;
    } else if (up == u"AUTH"_s) {
        AddChatLine(ChatStyle::Blue, trail);
    } else if (up == u"JOIN"_s) {
        if (IsMe(nick)) {
            AddChatLine(ChatStyle::Red, u"* Вы вошли на канал "_s + trail);
        } else {
            AddChatLine(ChatStyle::Red, u"* "_s + nick + u" зашел на канал "_s + trail);
            m_panel.sAddIRCUser(nick);
        }
    } else if (up == u"PART"_s) {
        if (IsMe(nick)) {
            AddChatLine(ChatStyle::Red, u"* Вы покинули канал "_s + w3);
            m_panel.sLoadUserList(QString());
        } else {
            AddChatLine(ChatStyle::Red, u"* "_s + nick + u" покинул канал "_s + w3);
            m_panel.sDeleteIRCUser(nick);
        }
    } else if (up == u"KICK"_s) {
        if (!IsMe(w4)) {
            AddChatLine(ChatStyle::Red, u"* "_s + w4 + u" удален с канала "_s + w3 +
                                            u" пользователем "_s + nick + u" по причине: "_s +
                                            trail);
            m_panel.sDeleteIRCUser(w4);
        } else {
            AddChatLine(ChatStyle::Red, u"* "_s + nick + u" удалил вас с канала "_s + w3 +
                                            u" по причине: "_s + trail);
            m_panel.sLoadUserList(QString());
        }
    } else if (up == u"QUIT"_s) {
        if (IsMe(nick)) {
            AddChatLine(ChatStyle::Red, u"* Вы отключились от сервера"_s);
            m_panel.sLoadUserList(QString());
        } else {
            AddChatLine(ChatStyle::Red, u"* "_s + nick + u" отключился от сервера: "_s + trail);
            m_panel.sDeleteIRCUser(nick);
        }
    } else if (number == 353) {
        AddChatLine(ChatStyle::Red, u"* Список пользователей канала "_s + w5 + u" :"_s + trail);
        m_panel.sLoadUserList(trail);
    } else if (up == u"PRIVMSG"_s) {
        HandlePrivmsg(nick, w3, trail);
    } else if (up == u"NOTICE"_s) {
        HandleNotice(nick, w3, trail);
    } else if (up == u"NICK"_s) {
        if (IsMe(nick))
            ChatOwnNick = trail;
        AddChatLine(ChatStyle::Blue,
                    u"["_s + TimeText() + u"] * "_s + nick + u" сменил свой ник на "_s + trail);
        m_panel.sRenameUser(nick, trail);
    } else if (up == u"MODE"_s) {
        AddChatLine(ChatStyle::Red,
                    u"* "_s + nick + u" установил статус для "_s + w3 + u" "_s + w4 + u" "_s + w5);
        m_panel.sChangeMode(w5, w4);
    } else if (number == 333 || number == 2 || number == 3 || number == 4 || number == 5 ||
               number == 251 || number == 252 || number == 254 || number == 255 || number == 265 ||
               number == 266 || number == 250 || number == 375 || number == 366) {
        // Server statistics and list ends: nothing to show.
    } else if (number == 332) {
        AddChatLine(ChatStyle::Red, trail);
    } else if (cmd != u"376"_s && cmd != u"372"_s) {
        AddChatLine(ChatStyle::Blue, u"***"_s + SkipFields(line, 3, u' '));
    }
}

void ChatModule::HandlePrivmsg(const QString &nick, const QString &w3, const QString &trail) {
    if (!IsCtcp(trail)) {
        if (IsMe(w3))
            AddChatLine(ChatStyle::Red,
                        u"["_s + TimeText() + u"] Приват: <"_s + nick + u"> "_s + trail);
        else
            AddChatLine(ChatStyle::None,
                        u"["_s + TimeText() + u"] <"_s + nick + u":"_s + w3 + u"> "_s + trail);
        if (MessageSaid)
            MessageSaid(nick, w3, trail);
        return;
    }
    // A lone marker has nothing between the markers: the line is dropped.
    if (trail.size() < 2)
        return;
    const QString q = trail.mid(1, trail.size() - 2);
    AddChatLine(ChatStyle::Red, u"["_s + TimeText() + u"] -> ["_s + nick + u"] "_s + q);
    const QString query = q.toUpper();
    const QString first = FirstWord(query);
    if (query == u"VERSION"_s) {
        Reply(nick, u"VERSION "_s + ClientVersionText());
    } else if (query == u"TIME"_s) {
        const QDateTime now = m_clock.LocalDateTime();
        Reply(nick, u"TIME "_s + now.time().toString(u"HH:mm:ss"_s) + u" "_s +
                        now.date().toString(u"MM-dd-yyyy"_s));
    } else if (first == u"PING"_s) {
        Reply(nick, u"PING "_s + AfterFirstSpace(q));
    } else if (first == u"FINGER"_s) {
        Reply(nick, u"FINGER Не тыч свой Finger куда попало а то откушу. Это клиент для игры "
                    u"Галвор"_s);
    }
}

void ChatModule::HandleNotice(const QString &nick, const QString &w3, const QString &trail) {
    if (IsCtcp(trail)) {
        if (trail.size() < 2)
            return;
        const QString q = trail.mid(1, trail.size() - 2);
        AddChatLine(ChatStyle::Red, u"["_s + TimeText() + u"] -> ["_s + nick + u" "_s +
                                        FirstWord(q) + u" reply]: "_s + AfterFirstSpace(q));
    } else if (IsMe(w3)) {
        AddChatLine(ChatStyle::Blue, u"["_s + TimeText() + u"] -"_s + nick + u"- "_s + trail);
    } else {
        AddChatLine(ChatStyle::Blue,
                    u"["_s + TimeText() + u"] -"_s + nick + u":"_s + w3 + u"- "_s + trail);
    }
}

void ChatModule::Reply(const QString &nick, const QString &body) {
    const qint64 now = m_monotonicMs();
    if (m_replied && now - m_lastReply < CtcpReplyInterval && now >= m_lastReply)
        return;
    m_replied = true;
    m_lastReply = now;
    // A reply is one line: nothing the peer sent may end it early or start another command.
    m_panel.sSendTextToServer(u"NOTICE "_s + WithoutControlCharacters(nick) + u" :"_s + CtcpMarker +
                              WithoutControlCharacters(body) + CtcpMarker + ChatLineBreak);
}
